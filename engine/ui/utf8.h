#pragma once
// UTF-8 to code points and back for text layout. Malformed input (stray
// continuation bytes, overlong forms, surrogates, cut-off sequences) becomes
// U+FFFD, one per bad byte run, so a damaged string still shows.

#include <string>
#include <string_view>

namespace eng::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view text);

}  // namespace eng::Utf8
