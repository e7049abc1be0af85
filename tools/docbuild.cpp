// docbuild: builds one document the viewer shows from its readable source.
//
//   docbuild -o DBFV6.OVL dbfv06-getting-started.txt
//
// Every mistake is reported with its file and line (a character code page 437
// lacks, a line too wide for the viewer); on any mistake nothing is written.
#include <fstream>
#include <iostream>
#include <sstream>

#include "document_source.h"
#include "source.h"

int main(int argc, char** argv) {
  std::string output, input;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (input.empty() && !arg.empty() && arg[0] != '-')
      input = arg;
    else {
      std::cerr << "docbuild: unexpected argument " << arg << "\n";
      return 2;
    }
  }
  if (output.empty() || input.empty()) {
    std::cerr << "usage: docbuild -o OUTPUT SOURCE\n";
    return 2;
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << "docbuild: cannot read " << input << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const rescomp::CompiledDocument doc = rescomp::CompileDocument(input, text.str(), errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) std::cerr << e << "\n";
    std::cerr << "docbuild: " << output << " not written\n";
    return 1;
  }
  std::string error;
  if (!rescomp::WriteResourceFile(output, tui::res::Bytes(doc.Bytes.begin(), doc.Bytes.end()),
                                  error)) {
    std::cerr << "docbuild: " << error << "\n";
    return 1;
  }
  return 0;
}
