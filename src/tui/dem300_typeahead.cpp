// Type-ahead in list boxes: letters typed in quick succession move the
// selection to the first line that starts with them, so a long list (the
// 5,000 places of the location list) is crossed in a few keys. A pause, or
// another list box, starts a new search; Alt+letter still reaches the
// buttons' hot letters.
#include "form_internal.h"
#include "screen.h"
#include "seams.h"

namespace tui::form {
namespace {

// Keys further apart than this start a new search.
constexpr long TYPE_AHEAD_PAUSE_MS = 1000;

char Folded(std::uint8_t c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); }

// Whether `line`, leading blanks skipped, starts with `typed`, case ignored.
bool StartsWith(const std::string& line, const std::string& typed) {
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos || line.size() - at < typed.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (Folded(std::uint8_t(line[at + i])) != Folded(std::uint8_t(typed[i]))) return false;
  return true;
}

}  // namespace

int ListTypeAhead(FormObject& o, std::uint8_t ch) {
  FormState& s = State();
  const long now = screen::NowMs();
  if (now - s.typedAtMs > TYPE_AHEAD_PAUSE_MS || now < s.typedAtMs || s.typedWindow != o.window ||
      s.typedObject != o.number)
    s.typed.clear();
  // A blank only continues a search ("Des M"); alone it keeps its own meaning.
  if (!key::Typable(ch) || (ch == key::SPACE && s.typed.empty())) return 0;
  s.typed += char(ch);
  s.typedAtMs = now;
  s.typedWindow = o.window;
  s.typedObject = o.number;
  const std::vector<std::string>& lines = FormList(o.group);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!StartsWith(lines[i], s.typed)) continue;
    ListSelect(o, int(i) + 1);
    detail::SetLastFormObject(o.number);
    return EV_LISTMOVE;
  }
  return 1;  // no line starts so: the selection stays
}

}  // namespace tui::form
