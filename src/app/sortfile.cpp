#include "app/sortfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace app {

namespace {

int CompareKeys(const std::uint8_t* a, const std::uint8_t* b, int length, int kind) {
  for (int k = 0; k < length; ++k) {
    int i = kind == 0 ? k : length - 1 - k;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

// A plain index sort until the command's own quicksort replaces it.
void SortRecords(std::uint8_t* records, int n, int recordSize, int keyOffset, int keyLength,
                 int kind) {
  if (n < 2) return;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareKeys(records + std::size_t(a) * recordSize + keyOffset,
                       records + std::size_t(b) * recordSize + keyOffset, keyLength, kind) < 0;
  });
  std::vector<std::uint8_t> copy(records, records + std::size_t(n) * recordSize);
  for (int i = 0; i < n; ++i)
    std::memcpy(records + std::size_t(i) * recordSize,
                copy.data() + std::size_t(order[std::size_t(i)]) * recordSize,
                std::size_t(recordSize));
}

}  // namespace app
