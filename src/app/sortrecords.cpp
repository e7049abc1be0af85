// The in-memory sort of fixed-size records shared by the trip-log sort and the
// telephone directory.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/sortfile.h"
#include "app/triprecord.h"
#include "tui/tui_bytes.h"

namespace app {

namespace {

constexpr int STACK_RANGES = 128;
constexpr int EXCHANGE_SORT_LIMIT = 10;

// Signed numbers as unsigned values in the same order: an integer's sign bit
// flipped; an IEEE value's bits flipped when negative, its sign bit set when
// not. This is a total order (-0 before +0, NaNs at the ends), so the
// partition always sees consistent answers.
inline std::uint32_t SingleOrderBits(std::uint32_t u) {
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
inline std::uint64_t DoubleOrderBits(std::uint64_t u) {
  return (u & 0x8000000000000000ull) ? ~u : (u | 0x8000000000000000ull);
}

template <class T>
inline int Three(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

struct TextKey {
  int length;
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    int r = std::memcmp(a, b, std::size_t(length));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
};
struct UnsignedKey {
  int length;
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    for (int i = length - 1; i >= 0; --i)
      if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
  }
};
struct Int16Key {
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    return Three(tui::GetInt16LE(a), tui::GetInt16LE(b));
  }
};
struct SingleKey {
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    return Three(SingleOrderBits(tui::GetUint32LE(a)), SingleOrderBits(tui::GetUint32LE(b)));
  }
};
struct DoubleKey {
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    return Three(DoubleOrderBits(tui::GetUint64LE(a)), DoubleOrderBits(tui::GetUint64LE(b)));
  }
};

// What the quicksort moves: the key's first bytes as one number in the key's
// order, and the record's place. Sorting these small entries instead of the
// 770-byte records keeps the work in the processor's cache; the records are
// then moved once each, into their sorted places.
struct Entry {
  std::uint64_t prefix;
  std::int32_t index;
};

// The key's order image: for text the first 8 bytes big-endian (a shorter
// key padded with zeros), for numbers the value's order bits, for an unsigned
// key its 8 most significant bytes. `exact` tells whether equal images mean
// equal keys, or the full keys must then be compared.
struct KeyImage {
  int kind;
  int length;
  bool exact;
  std::uint64_t operator()(const std::uint8_t* k) const {
    std::uint64_t v = 0;
    switch (kind) {
      case KIND_TEXT:
        for (int i = 0; i < 8; ++i) v = (v << 8) | (i < length ? k[i] : 0);
        return v;
      case KIND_INT16:
        return std::uint64_t(std::uint16_t(tui::GetInt16LE(k)) ^ 0x8000u);
      case KIND_SINGLE:
        return SingleOrderBits(tui::GetUint32LE(k));
      case KIND_DOUBLE:
        return DoubleOrderBits(tui::GetUint64LE(k));
      default:
        for (int i = length - 1; i >= std::max(0, length - 8); --i) v = (v << 8) | k[i];
        return v;
    }
  }
};

template <class Compare>
class Sorter {
 public:
  Sorter(Entry* entries, const std::uint8_t* records, int recordSize, int keyOffset, bool exact,
         Compare compare)
      : e_(entries),
        records_(records),
        size_(std::size_t(recordSize)),
        offset_(keyOffset),
        exact_(exact),
        compare_(compare) {}

  void Sort(int n) {
    struct Range {
      int lo, hi;
    };
    Range stack[STACK_RANGES];
    int depth = 0;
    int lo = 0, hi = n - 1;
    for (;;) {
      if (hi - lo + 1 <= EXCHANGE_SORT_LIMIT) {
        ExchangeSort(lo, hi);
        if (depth == 0) return;
        --depth;
        lo = stack[depth].lo;
        hi = stack[depth].hi;
        continue;
      }
      int lessEnd, greaterStart;  // [lo, lessEnd) below the pivot, [greaterStart, hi] above
      Partition(lo, hi, lessEnd, greaterStart);
      int leftLo = lo, leftHi = lessEnd - 1, rightLo = greaterStart, rightHi = hi;
      // The larger part waits on the stack, the smaller is done now: each
      // waiting range is at most half of the one below it.
      if (leftHi - leftLo > rightHi - rightLo) {
        std::swap(leftLo, rightLo);
        std::swap(leftHi, rightHi);
      }
      // With n an int the depth stays below 32, far inside the stack.
      if (rightHi > rightLo) stack[depth++] = {rightLo, rightHi};
      lo = leftLo;
      hi = leftHi;
    }
  }

 private:
  // The key, then the record's place: equal keys keep their order.
  int Compare3(int i, int j) const {
    const Entry &a = e_[i], &b = e_[j];
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (!exact_) {
      int r = compare_(records_ + std::size_t(a.index) * size_ + offset_,
                       records_ + std::size_t(b.index) * size_ + offset_);
      if (r != 0) return r;
    }
    return Three(a.index, b.index);
  }
  void Swap(int i, int j) const { std::swap(e_[i], e_[j]); }
  void SwapRun(int i, int j, int k) const {
    for (int m = 0; m < k; ++m) Swap(i + m, j + m);
  }

  void ExchangeSort(int lo, int hi) const {
    for (int j = lo + 1; j <= hi; ++j)
      for (int i = lo; i < j; ++i)
        if (Compare3(j, i) < 0) Swap(i, j);
  }

  // Partitions [lo, hi] around its middle entry, moved to lo first. Entries
  // equal to the pivot gather at both ends while scanning and are then
  // swapped into the middle, where they are in their final place. (With the
  // place as the last key only the pivot equals itself; all-equal keys are
  // then ordered by place, which the middle pivot halves evenly.)
  void Partition(int lo, int hi, int& lessEnd, int& greaterStart) const {
    Swap(lo, lo + (hi + 1 - lo) / 2);
    int a = lo + 1, b = lo + 1, c = hi, d = hi;
    for (;;) {
      int r;
      while (b <= c && (r = Compare3(b, lo)) <= 0) {
        if (r == 0) Swap(a++, b);
        ++b;
      }
      while (b <= c && (r = Compare3(c, lo)) >= 0) {
        if (r == 0) Swap(c, d--);
        --c;
      }
      if (b > c) break;
      Swap(b++, c--);
    }
    // [lo, a) equal, [a, b) less, (c, d] greater, (d, hi] equal.
    int s = std::min(a - lo, b - a);
    SwapRun(lo, b - s, s);
    s = std::min(d - c, hi - d);
    SwapRun(b, hi + 1 - s, s);
    lessEnd = lo + (b - a);
    greaterStart = hi + 1 - (d - c);
  }

  Entry* e_;
  const std::uint8_t* records_;
  std::size_t size_;
  int offset_;
  bool exact_;
  Compare compare_;
};

// Puts record entries[i].index at place i, moving each record once (cycle by
// cycle, through one spare record).
void Permute(std::uint8_t* records, std::size_t size, std::vector<Entry>& entries) {
  std::vector<std::uint8_t> spare(size);
  const int n = int(entries.size());
  for (int start = 0; start < n; ++start) {
    if (entries[std::size_t(start)].index == start || entries[std::size_t(start)].index < 0)
      continue;
    std::memcpy(spare.data(), records + std::size_t(start) * size, size);
    int at = start;
    for (;;) {
      int from = entries[std::size_t(at)].index;
      entries[std::size_t(at)].index = -1;
      if (from == start) {
        std::memcpy(records + std::size_t(at) * size, spare.data(), size);
        break;
      }
      std::memcpy(records + std::size_t(at) * size, records + std::size_t(from) * size, size);
      at = from;
    }
  }
}

template <class Compare>
void SortWith(std::uint8_t* records, int n, int recordSize, int keyOffset, KeyImage image,
              Compare compare) {
  std::vector<Entry> entries(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    entries[std::size_t(i)] = {
        image(records + std::size_t(i) * std::size_t(recordSize) + keyOffset), i};
  Sorter<Compare>(entries.data(), records, recordSize, keyOffset, image.exact, compare).Sort(n);
  Permute(records, std::size_t(recordSize), entries);
}

}  // namespace

void SortRecords(std::uint8_t* records, int n, int recordSize, int keyOffset, int keyLength,
                 int kind) {
  if (n < 2 || keyLength <= 0 || keyOffset < 0 || keyOffset + keyLength > recordSize) return;
  if (kind == KIND_INT16 && keyLength == 2)
    SortWith(records, n, recordSize, keyOffset, {kind, 2, true}, Int16Key{});
  else if (kind == KIND_SINGLE && keyLength == 4)
    SortWith(records, n, recordSize, keyOffset, {kind, 4, true}, SingleKey{});
  else if (kind == KIND_DOUBLE && keyLength == 8)
    SortWith(records, n, recordSize, keyOffset, {kind, 8, true}, DoubleKey{});
  else if (kind == KIND_TEXT)
    SortWith(records, n, recordSize, keyOffset, {kind, keyLength, keyLength <= 8},
             TextKey{keyLength});
  else
    SortWith(records, n, recordSize, keyOffset, {KIND_UNSIGNED, keyLength, keyLength <= 8},
             UnsignedKey{keyLength});
}

int TripKeyKind(int keyOffset, int keyLength, int tableKind) {
  if (tableKind == KIND_TEXT) return KIND_TEXT;
  for (const TripFieldInfo& f : TRIP_FIELDS) {
    if (f.Offset != keyOffset || f.Width != keyLength) continue;
    switch (f.Type) {
      case FieldType::Int16:
        return KIND_INT16;
      case FieldType::Single:
        return KIND_SINGLE;
      case FieldType::Double:
        return KIND_DOUBLE;
      case FieldType::Text:
        break;
    }
  }
  return tableKind;
}

}  // namespace app
