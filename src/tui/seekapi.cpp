// The seek routine of the resource file: from (section, resource) to the
// resource's body, checking the directory against the bytes actually read.
#include "resfile.h"

namespace tui::res {

int SeekResource(ByteView file, int section, int resource, std::size_t& body,
                 std::uint16_t* headerWord) {
  body = 0;
  if (headerWord) *headerWord = WordAt(file, LEADING_BYTES);
  if (resource == 0) return 0;  // the whole file is the resource
  if (section < 1 || resource < 1) return ERR_RESOURCE_ABSENT;

  ByteReader reader(file, LEADING_BYTES);
  reader.Word();  // the header word
  int sections = reader.Word();
  if (reader.failed || section > sections) return ERR_RESOURCE_ABSENT;

  // Entries of the sections before ours come first in the directory.
  std::size_t before = 0;
  int count = 0;
  for (int s = 1; s <= sections; ++s) {
    int n = reader.Word();
    if (reader.failed) return ERR_RESOURCE_ABSENT;
    if (s < section) before += std::size_t(n);
    if (s == section) count = n;
  }
  if (resource > count) return ERR_RESOURCE_ABSENT;

  std::size_t entry = reader.pos + 2 * (before + std::size_t(resource - 1));
  if (entry > file.size() || file.size() - entry < 2) return ERR_RESOURCE_ABSENT;
  std::size_t position = WordAt(file, entry);
  if (position == 0) return ERR_RESOURCE_ABSENT;
  // The body starts after the skipped word, which must lie inside the file.
  std::size_t start = position - 1;
  if (start > file.size() || file.size() - start < 2) return ERR_RESOURCE_ABSENT;
  body = start + 2;
  return 0;
}

}  // namespace tui::res
