#pragma once
// The one text encoding of the save and replay files: UTF-8 with no
// byte-order mark. Ill-formed input never fails: each maximal ill-formed
// subsequence becomes U+FFFD.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Utf8NoBomEncoding {
 public:
  // Text is held as UTF-8 in std::string; ill-formed bytes are replaced so the
  // output is always well-formed UTF-8.
  std::vector<std::uint8_t> GetBytes(std::string_view text) const;
  std::string GetString(std::span<const std::uint8_t> bytes) const;
  // Always empty: this encoding writes no byte-order mark.
  std::vector<std::uint8_t> GetPreamble() const { return {}; }
};

class EncodingUtil {
 public:
  static Utf8NoBomEncoding GetUtf8NoBom() { return {}; }
};

}  // namespace qv
