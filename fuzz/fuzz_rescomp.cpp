// Feeds arbitrary source text to the resource compiler, as menu and form
// sources or as help sources (the first byte chooses): every line compiles
// or gets an error, and a source that compiles builds a file the program's
// own readers walk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help_source.h"
#include "source.h"
#include "tui/menustate.h"
#include "tui/resfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    rescomp::HelpTopics topics;
    std::vector<std::string> errors;
    rescomp::CompileHelpSource("fuzz.hlp", text, topics, errors);
    std::vector<std::uint8_t> library;
    if (errors.empty()) rescomp::BuildHelpLibrary(topics, library, errors);
    return 0;
  }
  tui::res::ResourceImage image;
  rescomp::Diagnostics diag;
  rescomp::CompileSource("fuzz.txt", text, image, diag);
  tui::res::Bytes file;
  std::string error;
  if (!diag.errors.empty() || !tui::res::BuildResourceFile(image, file, error)) return 0;
  tui::res::ByteView view(file.data(), file.size());
  for (int resource = 1; resource <= 3; ++resource) tui::detail::LoadMenusFrom(view, resource, 0);
  return 0;
}
