#pragma once
// A text typed out one unit at a time. Lengths count UTF-16 units, as the
// authored texts were measured: a character beyond the basic plane takes two,
// and shows once both are typed.

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/ui/utf8.h"

namespace qv {

class TypedText {
 public:
  // The whole text, with its first unit typed.
  void Reset(const std::string& text) {
    text_ = text;
    chars_ = eng::Utf8::Decode(text);
    total_ = 0;
    for (char32_t c : chars_) total_ += Units(c);
    typed_ = std::min<std::size_t>(1, total_);
  }
  void TypeOne() { typed_ = std::min(typed_ + 1, total_); }
  void TypeAll() { typed_ = total_; }
  bool Done() const { return typed_ >= total_; }
  std::size_t Typed() const { return typed_; }
  std::size_t Total() const { return total_; }
  const std::string& Full() const { return text_; }
  // The characters whose units are all typed.
  std::string Shown() const {
    std::u32string shown;
    std::size_t units = 0;
    for (char32_t c : chars_) {
      units += Units(c);
      if (units > typed_) break;
      shown.push_back(c);
    }
    return eng::Utf8::Encode(shown);
  }

 private:
  static std::size_t Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }
  std::string text_;
  std::u32string chars_;
  std::size_t total_ = 0;
  std::size_t typed_ = 0;
};

}  // namespace qv
