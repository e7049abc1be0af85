// The documents the viewer shows (Guides, About trip logs, More guides): one
// readable UTF-8 source each, built into a plain code page 437 text with CR LF
// line ends, the form the viewer indexes line by line.
//
// The viewer shows 78 columns of a line and scrolls sideways for the rest, so
// a longer line is a mistake unless the author marks it: lines between a line
// "@wide" and a line "@end wide" may run longer (a wide table). Those two
// marker lines are not part of the document; "@@" at the start of a line
// stands for one "@". Trailing blanks are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

constexpr int DOCUMENT_COLUMNS = 78;
// The viewer indexes at most this many lines.
constexpr int DOCUMENT_MAX_LINES = 4096;

struct CompiledDocument {
  std::string Bytes;            // code page 437, every line ended by CR LF
  std::vector<bool> WideLines;  // per document line: inside "@wide" ... "@end wide"
};

// Converts one source. Every mistake is added to `errors` as "file:line: ...";
// the result is only meaningful when none was added.
CompiledDocument CompileDocument(std::string_view fileName, std::string_view source,
                                 std::vector<std::string>& errors);

}  // namespace rescomp
