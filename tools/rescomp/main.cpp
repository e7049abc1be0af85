// rescomp: compiles resource sources into a resource file.
//
//   rescomp -o DBFV1.OVL menus.txt colours.txt ...
//   rescomp -o DBFV5.OVL general.hlp opening.hlp ...   (the screen and help
//                                                        library: *.hlp sources)
//   rescomp --places -o DBFV2.OVL [--zones DBFV2.TZ] us-places.tsv us-lakes.tsv
//                                         (the location list from place tables,
//                                          and the companion table of its zones)
//   rescomp --commands -o commands.h menus.txt          (the program's named
//                                                        menu commands)
//
// Every error is reported with its file and line; on any error nothing is
// written, so a build never ships a half-made resource file.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "help_source.h"
#include "place_source.h"
#include "source.h"

namespace {

bool ReadSource(const std::string& input, std::string& text) {
  std::ifstream in(input, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The location list: every table's places in one sorted list.
bool WriteText(const std::string& path, const std::string& text) {
  tui::res::Bytes bytes(text.begin(), text.end());
  std::string error;
  if (rescomp::WriteResourceFile(path, bytes, error)) return true;
  std::cerr << "rescomp: " << error << "\n";
  return false;
}

int CompilePlaces(const std::string& output, const std::string& zones,
                  const std::vector<std::string>& inputs) {
  std::vector<rescomp::Place> places;
  std::vector<std::string> errors;
  for (const std::string& input : inputs) {
    std::string text;
    if (!ReadSource(input, text)) {
      std::cerr << "rescomp: cannot read " << input << "\n";
      return 1;
    }
    rescomp::ParsePlaces(input, text, places, errors);
  }
  if (places.empty() && errors.empty()) errors.push_back(output + ": no places");
  if (!errors.empty()) {
    for (const std::string& e : errors) std::cerr << e << "\n";
    return 1;
  }
  const std::vector<rescomp::LocationLine> list = rescomp::LocationList(places);
  std::vector<std::string> lines;
  for (const rescomp::LocationLine& l : list) lines.push_back(l.Text);
  if (!WriteText(output, rescomp::LocationFile(lines))) return 1;
  if (!zones.empty() && !WriteText(zones, rescomp::ZoneTable(list))) return 1;
  return 0;
}

// The header of the commands the menu bars of the sources name.
int CompileCommands(const std::string& output, const std::vector<std::string>& inputs) {
  rescomp::Diagnostics diag;
  std::vector<rescomp::NamedCommand> commands;
  for (const std::string& input : inputs) {
    std::string text;
    if (!ReadSource(input, text)) {
      std::cerr << "rescomp: cannot read " << input << "\n";
      return 1;
    }
    tui::res::ResourceImage image;  // compiled only to check the source
    rescomp::CompileSource(input, text, image, diag);
    if (!diag.errors.empty()) break;
    std::vector<rescomp::NamedCommand> more = rescomp::MenuCommands(input, text, diag);
    commands.insert(commands.end(), more.begin(), more.end());
  }
  if (diag.errors.empty() && commands.empty()) diag.errors.push_back(output + ": no commands");
  if (!diag.errors.empty()) {
    for (const std::string& e : diag.errors) std::cerr << e << "\n";
    return 1;
  }
  std::string name = inputs.front().substr(inputs.front().find_last_of('/') + 1);
  const std::string header = rescomp::CommandsHeader(commands, name);
  std::string error;
  if (!rescomp::WriteResourceFile(output, tui::res::Bytes(header.begin(), header.end()), error)) {
    std::cerr << "rescomp: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, zones;
  std::vector<std::string> inputs;
  bool places = false;
  bool commands = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--places") {
      places = true;
    } else if (arg == "--zones" && i + 1 < argc) {
      zones = argv[++i];
    } else if (arg == "--commands") {
      commands = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "rescomp: unknown option " << arg << "\n";
      return 2;
    } else {
      inputs.push_back(arg);
    }
  }
  if (output.empty() || inputs.empty()) {
    std::cerr << "usage: rescomp -o OUTPUT SOURCE...\n";
    return 2;
  }

  if (places) return CompilePlaces(output, zones, inputs);
  if (commands) return CompileCommands(output, inputs);

  // The screen and help library has a layout of its own; its sources end in .hlp.
  auto isHelp = [](const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".hlp") == 0;
  };
  const std::size_t helpInputs = std::size_t(std::count_if(inputs.begin(), inputs.end(), isHelp));
  if (helpInputs != 0 && helpInputs != inputs.size()) {
    std::cerr << "rescomp: .hlp sources make a library of their own; give them alone\n";
    return 2;
  }

  tui::res::ResourceImage image;
  rescomp::HelpTopics topics;
  rescomp::Diagnostics diag;
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::cerr << "rescomp: cannot read " << input << "\n";
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (helpInputs)
      rescomp::CompileHelpSource(input, text.str(), topics, diag.errors);
    else
      rescomp::CompileSource(input, text.str(), image, diag);
  }
  tui::res::Bytes bytes;
  std::string error;
  if (diag.errors.empty() && helpInputs) {
    rescomp::BuildHelpLibrary(topics, bytes, diag.errors);
  } else if (diag.errors.empty() && !tui::res::BuildResourceFile(image, bytes, error)) {
    diag.errors.push_back(output + ": " + error);
  }
  if (!diag.errors.empty()) {
    for (const std::string& e : diag.errors) std::cerr << e << "\n";
    return 1;
  }

  if (!rescomp::WriteResourceFile(output, bytes, error)) {
    std::cerr << "rescomp: " << error << "\n";
    return 1;
  }
  return 0;
}
