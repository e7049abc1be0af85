// The program's list of commands, read off the menu bars of a menu source:
// each item's "command Name" and the choice code its place gives it.
#include <set>

#include "source.h"
#include "tui/menufile.h"

namespace rescomp {
namespace {

// The value after an unquoted `key` among a line's words from `from` on.
const Word* OptionValue(const Line& line, std::size_t from, const char* key) {
  for (std::size_t i = from; i + 1 < line.words.size(); ++i)
    if (!line.words[i].quoted && line.words[i].text == key) return &line.words[i + 1];
  return nullptr;
}

// A label for the header's comment: the menu and item texts, ASCII only.
std::string Label(const std::string& menu, const std::string& item) {
  std::string label = menu + " >" + item;
  for (char& c : label)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return label;
}

struct Seen {
  std::set<std::string> names;
  std::set<int> codes;
};

void ReadBar(const Block& block, std::vector<NamedCommand>& commands, Seen& seen,
             Diagnostics& diag) {
  long menu = 0;
  std::string title;
  for (std::size_t i = 1; i < block.lines.size(); ++i) {
    const Line& line = block.lines[i];
    if (line.words.size() >= 3 && line.words[0].text == "menu") {
      ParseNumber(line.words[1].text, 99, menu);
      title = line.words[2].text;
      continue;
    }
    long item = 0;
    if (line.words.size() < 3 || !ParseNumber(line.words[0].text, 99, item)) continue;
    const std::string& kind = line.words[1].text;
    if (kind != "item" && kind != "checked") continue;  // only these can be chosen
    const Word* name = OptionValue(line, 3, "command");
    int code = int(menu * 100 + item);
    if (!name) {
      diag.Error(block, line, "a menu-bar item needs its command (command Name)");
    } else if (!seen.names.insert(name->text).second) {
      diag.Error(block, line, "command " + name->text + " is named twice");
    } else if (!seen.codes.insert(code).second) {
      diag.Error(block, line, "choice " + std::to_string(code) + " comes twice");
    } else {
      commands.push_back({name->text, code, Label(title, line.words[2].text)});
    }
  }
}

}  // namespace

std::vector<NamedCommand> MenuCommands(std::string_view fileName, std::string_view text,
                                       Diagnostics& diag) {
  std::vector<NamedCommand> commands;
  Seen seen;
  for (const auto& [kind, block] : SplitBlocks(fileName, text, diag))
    if (kind->keyword == "menubar") ReadBar(block, commands, seen, diag);
  return commands;
}

std::string CommandsHeader(const std::vector<NamedCommand>& commands, std::string_view sourceName) {
  std::string out = "// The menu bar's commands, written by rescomp from " +
                    std::string(sourceName) +
                    ":\n"
                    "// edit that file, not this one. A value is the choice code the stored menu\n"
                    "// gives the item (menu x 100 + item).\n"
                    "#pragma once\n\nnamespace app {\n\nenum class Command : int {\n"
                    "  None = 0,  // no choice\n";
  for (const NamedCommand& c : commands)
    out += "  " + c.name + " = " + std::to_string(c.code) + ",  // " + c.label + "\n";
  out +=
      "};\n\n// Every command of the menu bar, in menu order.\n"
      "inline constexpr Command ALL_COMMANDS[] = {\n";
  for (const NamedCommand& c : commands) out += "    Command::" + c.name + ",\n";
  out += "};\n\n}  // namespace app\n";
  return out;
}

}  // namespace rescomp
