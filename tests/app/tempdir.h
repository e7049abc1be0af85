// A fresh directory for one test, made current for the test's lifetime, so
// that files the program writes in "." never touch the repository.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// The current directory belongs to the whole process, so objects of this class must end in the
// reverse order of their creation.
class TempDir {
 public:
  TempDir() {
    old_ = std::filesystem::current_path();
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and path_ is taken
    // only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "creelbox-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    // The error_code overloads keep the destructor from throwing. Going back comes first, so the
    // process is not left inside a deleted directory.
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_, path_;
};

// A missing file reads as an empty vector, the same as an empty file.
inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace testing_support
