// The document viewer: one of the guides that lie beside the program, shown
// full screen and scrolled with the cursor keys.
//
// A first pass finds where every line starts (with the "Reading File" progress
// window); afterwards only the rows on the screen are read from the file, so a
// long document costs no more per key than a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/appstate.h"

namespace records {

// The most lines the viewer shows. The status text has room for four digits;
// a longer document is shown up to line 9,998 and a last line says it was cut.
constexpr int MAX_DOCUMENT_LINES = 9999;
constexpr int DOCUMENT_COLUMNS = 78;  // text columns 2..79
constexpr int DOCUMENT_ROWS = 23;     // text rows 2..24
extern const char* const DOCUMENT_CUT_NOTE;

// Where one line lies in the file (0-based byte offset), without its line end.
struct DocumentLine {
  std::int64_t Start = 0;
  std::int64_t Length = 0;
};

// The line index and the state of the pass that builds it, fed the file's
// bytes in order in pieces of any size. A line ends at CR LF (the documents'
// own line end), and also at a lone LF or CR, so a file saved by another
// editor is still split where its lines end.
struct LineIndex {
  std::vector<DocumentLine> Lines;
  bool Cut = false;           // more lines than MAX_DOCUMENT_LINES: the last entry is the note
  std::int64_t Position = 0;  // bytes seen so far
  bool InLine = false;
  bool AfterCR = false;
};
void IndexBytes(LineIndex& index, const std::uint8_t* data, std::size_t size);
// Counts the last line when the file does not end with a line end.
void FinishIndex(LineIndex& index);
int LineCount(const LineIndex& index);
// Whether line n (1-based) is the note that stands for the cut-off rest.
bool IsCutNote(const LineIndex& index, int n);

// One screen row of a line: 78 characters from leftColumn (1-based), blank
// padded; the first form feed among them shows as a blank. `line` holds the
// line's characters from leftColumn on (at most 78 are used).
std::string DocumentRowText(std::string_view line);

// "Line: 12   Quit: ESC  Move: ↑ ↓  PGUP PGDN HOME END" for the top line.
std::string DocumentStatusText(int topLine);

// What a key (as WaitKey gives it) does to the view. Returns false for Esc.
struct ViewerPosition {
  int TopLine = 1;
  int LeftColumn = 1;
};
bool ViewerKey(ViewerPosition& view, int key, int lineCount);

// Shows the document of slot 1..30 of state.DocumentFiles. A slot without a
// document, or a file that is missing or cannot be read, gives a message that
// names the file (and where it was looked for) and the viewer does not open.
void DocumentViewer(const app::AppState& state, int slot);
// The same for a file by its path; `name` is what messages call it.
void ViewDocumentFile(const std::string& path, std::string_view name);

}  // namespace records
