#include "records/viewer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "app/dialogs.h"
#include "app/readfile.h"
#include "tui/tui.h"

namespace records {

const char* const DOCUMENT_CUT_NOTE =
    "* * * The document goes on; the viewer shows its first 9,998 lines only. * * *";

namespace {

constexpr tui::Attr TEXT_ATTR = 0x13;    // cyan on blue
constexpr tui::Attr STATUS_ATTR = 0x1E;  // yellow on blue, on the top border
constexpr tui::Attr BAR_ATTR = 0x1E;
constexpr int STATUS_COLUMN = 15;
constexpr int PAGE = 22;        // PgUp and PgDn keep one line of the old page
constexpr int WHEEL_LINES = 3;  // lines a notch of the mouse wheel scrolls
// The progress window and where its bar grows: over the frame's 32 cells.
constexpr int PROGRESS_ROWS = 8, PROGRESS_COLS = 60;
constexpr int PROGRESS_FRAME_ROW = 4, BAR_ROW = 5, BAR_COL = 14;
constexpr int BAR_HALF_CELLS = 62;
constexpr std::uint8_t FORM_FEED = 12;

void EndLine(LineIndex& index, std::int64_t end) {
  DocumentLine& line = index.Lines.back();
  line.Length = end - line.Start;
  index.InLine = false;
}

}  // namespace

void IndexBytes(LineIndex& index, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size && !index.Cut; ++i, ++index.Position) {
    const std::uint8_t c = data[i];
    if (index.AfterCR) {
      index.AfterCR = false;
      if (c == '\n') continue;  // CR LF is one line end
    }
    if (!index.InLine) {
      if (int(index.Lines.size()) == MAX_DOCUMENT_LINES) {
        // One line too many: the last one shown becomes the note.
        index.Lines.back() = DocumentLine{-1, 0};
        index.Cut = true;
        break;
      }
      index.Lines.push_back(DocumentLine{index.Position, 0});
      index.InLine = true;
    }
    if (c == '\r' || c == '\n') {
      EndLine(index, index.Position);
      index.AfterCR = c == '\r';
    }
  }
}

void FinishIndex(LineIndex& index) {
  if (index.InLine && !index.Cut) EndLine(index, index.Position);
}

int LineCount(const LineIndex& index) { return int(index.Lines.size()); }

bool IsCutNote(const LineIndex& index, int n) { return index.Cut && n == LineCount(index); }

std::string DocumentRowText(std::string_view line) {
  std::string row(line.substr(0, DOCUMENT_COLUMNS));
  row.resize(DOCUMENT_COLUMNS, ' ');
  std::size_t ff = row.find(char(FORM_FEED));
  if (ff != std::string::npos) row[ff] = ' ';  // a page break in a printed guide
  return row;
}

std::string DocumentStatusText(int topLine) {
  std::string status = "Line:      Quit: ESC  Move: \x18 \x19  PGUP PGDN HOME END";
  std::string number = " " + std::to_string(topLine);
  status.replace(5, std::min<std::size_t>(number.size(), 5), number.substr(0, 5));
  return status;
}

bool ViewerKey(ViewerPosition& view, int key, int lineCount) {
  namespace scan = tui::scan;
  int& top = view.TopLine;
  int& left = view.LeftColumn;
  if (key == tui::key::ESC) return false;
  if (key == -scan::UP) {
    top = std::max(top - 1, 1);
  } else if (key == -scan::DOWN) {
    if (top + PAGE < lineCount) ++top;  // until the last line is on the bottom row
  } else if (key == -scan::WHEEL_UP) {
    top = std::max(top - WHEEL_LINES, 1);
  } else if (key == -scan::WHEEL_DOWN) {
    top = std::max(std::min(top + WHEEL_LINES, lineCount - PAGE), top);
  } else if (key == -scan::PGUP) {
    top = std::max(top - PAGE, 1);
  } else if (key == -scan::PGDN) {
    top += PAGE;
    if (top > lineCount) top = lineCount - (PAGE - 1);
    top = std::max(top, 1);  // a document shorter than a page stays at its top
  } else if (key == -scan::HOME) {
    top = 1;
    left = 1;
  } else if (key == -scan::END) {
    top = std::max(lineCount - (PAGE - 1), 1);
  } else if (key == -scan::RIGHT) {
    if (left < INT_MAX - DOCUMENT_COLUMNS) ++left;
  } else if (key == -scan::LEFT) {
    left = std::max(left - 1, 1);
  }
  return true;
}

namespace {

// The first pass over the open file, with the progress window. False when
// the file cannot be read to its end.
bool IndexDocument(int fd, LineIndex& index, std::string& error) {
  const off_t length = lseek(fd, 0, SEEK_END);
  lseek(fd, 0, SEEK_SET);
  // A file shorter than the bar's 62 half cells fills it in one go.
  const std::int64_t step = std::max<std::int64_t>(length / BAR_HALF_CELLS, 1);
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, PROGRESS_ROWS, PROGRESS_COLS, TEXT_ATTR, 2, 1, 0, tui::WF_CLOSE);
  tui::WindowGuard progress(window);
  app::DrawProgressFrame(PROGRESS_FRAME_ROW);
  tui::DisplayWindow(window, 0, 0, PROGRESS_ROWS, PROGRESS_COLS);
  bool ok = true;
  int shown = -1;
  static std::uint8_t buf[65536];
  while (!index.Cut) {
    std::size_t n = 0;
    if (tui::FileStatus s = tui::ReadNext(fd, buf, sizeof buf, n); !s) {
      error = s.Why();
      ok = false;
      break;
    }
    if (n == 0) break;
    IndexBytes(index, buf, n);
    const int bar = int(std::min<std::int64_t>(index.Position / step, BAR_HALF_CELLS));
    if (bar != shown) tui::PrintAt(BAR_ROW, BAR_COL, BAR_ATTR, app::ProgressBarText(bar));
    shown = bar;
  }
  FinishIndex(index);
  return ok;
}

// The characters of line n (1-based) from the left column on, at most one row.
std::string ReadRow(int fd, const LineIndex& index, int n, int leftColumn) {
  if (n < 1 || n > LineCount(index)) return {};
  if (IsCutNote(index, n)) {
    std::string_view note = DOCUMENT_CUT_NOTE;
    return std::string(
        note.substr(std::min<std::size_t>(note.size(), std::size_t(leftColumn - 1))));
  }
  const DocumentLine& line = index.Lines[std::size_t(n - 1)];
  const std::int64_t skip = leftColumn - 1;
  if (skip >= line.Length) return {};
  std::string text(std::size_t(std::min<std::int64_t>(line.Length - skip, DOCUMENT_COLUMNS)), ' ');
  std::size_t got = 0;
  tui::ReadAt(fd, line.Start + skip, text.data(), text.size(), got);
  text.resize(got);
  return text;
}

// The document stays open while it is shown; closed on every way out.
struct DocumentFile {
  int fd = -1;
  DocumentFile() = default;
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;
  ~DocumentFile() {
    if (fd >= 0) close(fd);
  }
};

// Window rows and columns count from the first cell inside the frame: the
// text fills screen rows 2..24, columns 2..79.
void DrawDocument(int fd, const LineIndex& index, const ViewerPosition& view) {
  app::WindowTitle(25, 80, 2, STATUS_COLUMN, STATUS_ATTR, DocumentStatusText(view.TopLine));
  for (int row = 0; row < DOCUMENT_ROWS; ++row)
    tui::PrintAt(row + 1, 1, TEXT_ATTR,
                 DocumentRowText(ReadRow(fd, index, view.TopLine + row, view.LeftColumn)));
}

}  // namespace

void ViewDocumentFile(const std::string& path, std::string_view name) {
  std::string error;
  DocumentFile file;
  if (tui::FileStatus s = tui::OpenFile(path, O_RDONLY, file.fd); !s) {
    app::Complain(app::ResourceOpenMessage(name, path, s.Why()));
    return;
  }
  tui::HideMouse();
  LineIndex index;
  if (!IndexDocument(file.fd, index, error)) {
    tui::ShowMouse();
    app::Beep();
    app::ShowMessage("Creelbox cannot read its file " + path + ": " + error + ".");
    return;
  }
  const int window = tui::NewWindowHandle();
  tui::DefineWindow(window, 25, 80, TEXT_ATTR, 2, 0, 0, tui::WF_CLOSE);
  tui::DisplayWindow(window, 1, 1, 25, 80);
  ViewerPosition view;
  do {
    DrawDocument(file.fd, index, view);
  } while (ViewerKey(view, app::WaitKey(), LineCount(index)));
  tui::CloseWindow(window);
  tui::ShowMouse();
}

void DocumentViewer(const app::AppState& state, int slot) {
  if (slot < 1 || slot >= int(state.DocumentFiles.size()) ||
      state.DocumentFiles[std::size_t(slot)].empty()) {
    app::Beep();
    app::ShowMessage("There is no guide under this menu item.");
    return;
  }
  const std::string& path = state.DocumentFiles[std::size_t(slot)];
  std::size_t slash = path.rfind('/');
  ViewDocumentFile(path, slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace records
