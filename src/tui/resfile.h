// The resource file container ("DBFV1.OVL"): the layout shared by the menu
// loader, the form loader and the resource compiler.
//
//   offset 0    82 bytes the readers never interpret (ours: a signature)
//   offset 82   a 16-bit word (ours: the container version)
//   offset 84   S, the number of sections
//   offset 86   S words: the number of resources in each section 1..S
//   then        the directory: one word per resource, section 1's first, then
//               section 2's, ...; the 1-based file position of the resource,
//               0 = absent
//
// Every resource begins with a 16-bit word that readers skip; its body
// follows. The body has no length of its own: it runs to the end of the file
// as far as a reader is concerned, so every reader bounds itself by the bytes
// actually read. Resource number 0 stands for the whole file read from its
// first byte (no directory, no skipped word).
//
// All integers are little-endian. Positions are 16-bit, so a file holds at
// most 65535 bytes of resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tui::res {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Section numbers of the resource file.
constexpr int SECTION_FORMS = 1;
constexpr int SECTION_MENU_BARS = 2;
constexpr int SECTION_MENUS = 3;
constexpr int SECTION_ITEM = 4;
constexpr int SECTION_COLOURS = 5;

constexpr std::size_t LEADING_BYTES = 82;
constexpr std::size_t MAX_FILE_BYTES = 65535;

// Toolkit error codes left by the readers of resource and help files.
constexpr int ERR_FILE_NOT_FOUND = 53;
constexpr int ERR_RESOURCE_ABSENT = 63;

// ---- little-endian reading, bounded by the buffer ----

// Reads forward through a buffer. A read past the end yields zeros and sets
// `failed`; once failed, every later read fails too, so a decoder can read a
// whole record and test `failed` once.
struct ByteReader {
  ByteView data;
  std::size_t pos = 0;
  bool failed = false;

  explicit ByteReader(ByteView bytes, std::size_t start = 0) : data(bytes), pos(start) {
    if (start > bytes.size()) failed = true;
  }
  std::size_t Remaining() const { return failed ? 0 : data.size() - pos; }
  bool Take(std::size_t n);  // advances n bytes if they are there
  std::uint8_t Byte();
  std::uint16_t Word();
  std::int16_t SignedWord() { return std::int16_t(Word()); }
  std::string Text(std::size_t n);  // n bytes as they are (code page 437)
};

std::uint16_t WordAt(ByteView bytes, std::size_t offset);  // 0 past the end

// ---- little-endian writing ----

void PutByte(Bytes& out, std::uint8_t b);
void PutWord(Bytes& out, std::uint16_t w);
void PutText(Bytes& out, std::string_view text);

// ---- reading a file ----

// Reads a whole file (at most MAX_FILE_BYTES + 1 bytes are kept: enough to
// see that a file is too long). Returns 0, or ERR_FILE_NOT_FOUND when the file
// cannot be opened or read.
int ReadWholeFile(const std::string& path, Bytes& bytes);

// The seek routine: finds resource `resource` of section `section` in a file
// read with ReadWholeFile. On success returns 0 and sets `body` to the offset
// of the resource's body (after its skipped word); resource 0 gives offset 0.
// Returns ERR_RESOURCE_ABSENT when the file is too short for its directory,
// has fewer sections, the section fewer resources, the entry is 0, or the
// position lies outside the file. `headerWord`, when given, receives the word
// at offset 82.
int SeekResource(ByteView file, int section, int resource, std::size_t& body,
                 std::uint16_t* headerWord = nullptr);

// ---- writing a file ----

// The contents of a resource file: sections[s - 1][q - 1] is the body of
// resource q of section s (without its skipped word), or nullopt when absent.
struct ResourceImage {
  std::vector<std::vector<std::optional<Bytes>>> sections;
  std::uint16_t headerWord = 1;

  // Puts a body at (section, resource), growing the tables as needed.
  void Set(int section, int resource, Bytes body);
};

// Lays out the container. Fails (returns false, with a message) when the file
// would exceed 16-bit positions.
bool BuildResourceFile(const ResourceImage& image, Bytes& out, std::string& error);

}  // namespace tui::res
