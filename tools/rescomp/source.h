// The resource compiler: readable source files in, the resource file out.
//
// A source file is a sequence of blocks. A block starts at a line whose first
// word is a block keyword and runs to the next such line; each block makes one
// resource. The keywords are those of the source kinds below (menu_source.cpp:
// "menubar", "popup", "colours"; form_source.cpp: "form"). A new kind of resource is one more entry
// in SourceKinds() and one more source file here.
//
// Lines are split into words at blanks; "..." is one word (with \" \\ and \xNN
// inside), and # starts a comment outside quotes. Sources are UTF-8; texts are
// stored in code page 437.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/resfile.h"

namespace rescomp {

struct Word {
  std::string text;  // a quoted word's text is already unescaped and in code page 437
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Word> words;
};

struct Block {
  std::string file;
  std::vector<Line> lines;  // lines[0] holds the keyword
};

struct Diagnostics {
  std::vector<std::string> errors;
  void Error(const Block& block, const Line& line, const std::string& message);
  void Error(const std::string& file, int line, const std::string& message);
};

using BlockCompiler = void (*)(const Block& block, tui::res::ResourceImage& image,
                               Diagnostics& diag);
struct SourceKind {
  std::string_view keyword;
  BlockCompiler compile;
};
const std::vector<SourceKind>& SourceKinds();

// The compilers of each kind.
void CompileMenuBar(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag);
void CompilePopup(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag);
void CompileColours(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag);
void CompileForm(const Block& block, tui::res::ResourceImage& image, Diagnostics& diag);

// Splits a source into lines of words and the lines into blocks, each with
// its kind. Errors are collected with file and line.
std::vector<std::pair<const SourceKind*, Block>> SplitBlocks(std::string_view fileName,
                                                             std::string_view text,
                                                             Diagnostics& diag);

// Splits a source into blocks and hands every block to its kind.
void CompileSource(std::string_view fileName, std::string_view text, tui::res::ResourceImage& image,
                   Diagnostics& diag);

// A command that a menu-bar item names ("command OpenLog") and the choice
// code the stored menu gives it (menu x 100 + item).
struct NamedCommand {
  std::string name;
  int code = 0;
  std::string label;  // "File > Open a trip log..."
};

// The commands of every menu bar in a source, in the order of the source.
// Every selectable item must name one, and no name or code may come twice;
// errors are collected with file and line. Run on a source that compiles.
std::vector<NamedCommand> MenuCommands(std::string_view fileName, std::string_view text,
                                       Diagnostics& diag);

// The C++ header of the commands: enum class app::Command with one
// enumerator per command (OpenLog = 104) and ALL_COMMANDS listing them.
std::string CommandsHeader(const std::vector<NamedCommand>& commands, std::string_view sourceName);

// Writes the finished file through OUTPUT.tmp renamed over OUTPUT, so that a
// failed or cut-short write (a full disk) leaves no half-made file behind.
// False with the reason in `error`.
bool WriteResourceFile(const std::string& output, const tui::res::Bytes& bytes, std::string& error);

// ---- helpers for the kinds ----
// A whole non-negative number (decimal or 0x hex) in 0..max; false otherwise.
bool ParseNumber(const std::string& word, long max, long& value);
// The resource number of a block's first line ("keyword N"), or 0 after an error.
int BlockResourceNumber(const Block& block, Diagnostics& diag);
// Marks a resource as given, reporting a second definition.
bool ClaimResource(const Block& block, int section, int resource, tui::res::ResourceImage& image,
                   Diagnostics& diag);

}  // namespace rescomp
