// Feeds arbitrary bytes to the document viewer's first pass, in pieces whose
// size the first byte chooses: the lines found must not depend on how the
// bytes arrive, must lie inside them, and every row drawn from them must be
// one screen row wide.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/viewer.h"

namespace {

records::LineIndex Index(const std::uint8_t* data, std::size_t size, std::size_t piece) {
  records::LineIndex index;
  for (std::size_t at = 0; at < size; at += piece)
    records::IndexBytes(index, data + at, piece < size - at ? piece : size - at);
  records::FinishIndex(index);
  return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = std::size_t(data[0] % 17) + 1;
  ++data, --size;
  const records::LineIndex whole = Index(data, size, size ? size : 1);
  const records::LineIndex split = Index(data, size, piece);
  if (whole.Cut != split.Cut || whole.Lines.size() != split.Lines.size()) std::abort();
  if (int(whole.Lines.size()) > records::MAX_DOCUMENT_LINES) std::abort();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::int64_t previous = -1;
  for (std::size_t i = 0; i < whole.Lines.size(); ++i) {
    const records::DocumentLine& a = whole.Lines[i];
    const records::DocumentLine& b = split.Lines[i];
    if (a.Start != b.Start || a.Length != b.Length) std::abort();
    if (records::IsCutNote(whole, int(i) + 1)) continue;
    if (a.Start <= previous || a.Length < 0 || a.Start + a.Length > std::int64_t(size))
      std::abort();
    previous = a.Start;
    for (std::size_t left : {0u, 1u, 77u, 200u}) {
      std::string_view line = text.substr(std::size_t(a.Start), std::size_t(a.Length));
      line = line.substr(left < line.size() ? left : line.size());
      if (records::DocumentRowText(line).size() != std::size_t(records::DOCUMENT_COLUMNS))
        std::abort();
    }
  }
  return 0;
}
