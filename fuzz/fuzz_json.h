// A strict JSON reader for the fuzz targets (RFC 8259: one value, strings
// without raw control characters, valid escapes, no NaN or Infinity), to
// check that output meant for scripts is JSON whatever the input was. Bytes
// from 0x80 on pass as they are: the encoding is not its matter.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace fuzz {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}
  // True when the text is exactly one JSON value (blanks around it allowed).
  bool Whole() {
    Blanks();
    if (!Value(0)) return false;
    Blanks();
    return at_ == s_.size();
  }

 private:
  bool Value(int depth) {
    if (depth > 64 || at_ >= s_.size()) return false;
    switch (s_[at_]) {
      case '{':
        return Object(depth);
      case '[':
        return Array(depth);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }
  bool Object(int depth) {
    ++at_;
    Blanks();
    if (Take('}')) return true;
    for (;;) {
      Blanks();
      if (at_ >= s_.size() || s_[at_] != '"' || !String()) return false;
      Blanks();
      if (!Take(':')) return false;
      Blanks();
      if (!Value(depth + 1)) return false;
      Blanks();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }
  bool Array(int depth) {
    ++at_;
    Blanks();
    if (Take(']')) return true;
    for (;;) {
      Blanks();
      if (!Value(depth + 1)) return false;
      Blanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }
  bool String() {
    ++at_;
    while (at_ < s_.size()) {
      const unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i)
          if (at_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[at_++])))
            return false;
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool Number() {
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }
  bool Digits() {
    const std::size_t from = at_;
    while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
    return at_ > from;
  }
  bool Word(std::string_view w) {
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool Take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Blanks() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
