// The resource file container: byte helpers, file reading and the writer used
// by the resource compiler and the tests.
#include "resfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tui.h"

namespace tui {
namespace {
int toolkitError = 0;
}  // namespace

int ToolkitError() { return toolkitError; }
void SetToolkitError(int code) { toolkitError = code; }

}  // namespace tui

namespace tui::res {

bool ByteReader::Take(std::size_t n) {
  if (failed || n > data.size() - pos) {
    failed = true;
    return false;
  }
  pos += n;
  return true;
}

std::uint8_t ByteReader::Byte() {
  std::size_t at = pos;
  return Take(1) ? data[at] : 0;
}

std::uint16_t ByteReader::Word() {
  std::size_t at = pos;
  return Take(2) ? GetUint16LE(&data[at]) : 0;
}

std::string ByteReader::Text(std::size_t n) {
  std::size_t at = pos;
  if (!Take(n)) return {};
  return std::string(reinterpret_cast<const char*>(data.data() + at), n);
}

std::uint16_t WordAt(ByteView bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return GetUint16LE(&bytes[offset]);
}

void PutByte(Bytes& out, std::uint8_t b) { out.push_back(b); }
void PutWord(Bytes& out, std::uint16_t w) {
  std::uint8_t word[2];
  PutUint16LE(word, w);
  out.insert(out.end(), word, word + 2);
}
void PutText(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

int ReadWholeFile(const std::string& path, Bytes& bytes) {
  bytes.clear();
  int fd = -1;
  if (!OpenFile(path, O_RDONLY, fd)) return ERR_FILE_NOT_FOUND;
  // One byte over the largest file the format can address, so that a longer
  // file is still seen as one without reading all of it.
  bytes.resize(MAX_FILE_BYTES + 1);
  std::size_t n = 0;
  FileStatus s = ReadAt(fd, 0, bytes.data(), bytes.size(), n);
  CloseFile(fd);
  bytes.resize(s ? n : 0);
  return s ? 0 : ERR_FILE_NOT_FOUND;
}

void ResourceImage::Set(int section, int resource, Bytes body) {
  if (section < 1 || resource < 1) return;
  if (sections.size() < std::size_t(section)) sections.resize(section);
  auto& list = sections[section - 1];
  if (list.size() < std::size_t(resource)) list.resize(resource);
  list[resource - 1] = std::move(body);
}

bool BuildResourceFile(const ResourceImage& image, Bytes& out, std::string& error) {
  out.clear();
  // The leading bytes say what the file is to someone who looks at it; no
  // reader interprets them.
  static const char signature[] = "Creelbox resource file: menus, colours and forms.\r\n\x1a";
  out.assign(LEADING_BYTES, 0);
  std::memcpy(out.data(), signature, std::min(sizeof signature - 1, LEADING_BYTES));
  PutWord(out, image.headerWord);
  if (image.sections.size() > 0x7FFF) {
    error = "too many sections";
    return false;
  }
  PutWord(out, std::uint16_t(image.sections.size()));
  std::size_t entries = 0;
  for (const auto& section : image.sections) {
    if (section.size() > 0x7FFF) {
      error = "too many resources in one section";
      return false;
    }
    PutWord(out, std::uint16_t(section.size()));
    entries += section.size();
  }
  std::size_t directory = out.size();
  out.resize(out.size() + 2 * entries, 0);
  std::size_t entry = directory;
  for (const auto& section : image.sections) {
    for (const auto& body : section) {
      if (body) {
        std::size_t position = out.size() + 1;  // 1-based
        if (position > 0xFFFF) {
          error = "the resource file would exceed 65535 bytes";
          return false;
        }
        PutUint16LE(&out[entry], std::uint16_t(position));
        PutWord(out, 0);  // the word every reader skips
        out.insert(out.end(), body->begin(), body->end());
      }
      entry += 2;
    }
  }
  if (out.size() > MAX_FILE_BYTES) {
    error = "the resource file would exceed 65535 bytes";
    return false;
  }
  return true;
}

}  // namespace tui::res
