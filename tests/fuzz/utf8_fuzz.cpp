// UTF-8 decoding of any bytes; what it decodes encodes and decodes unchanged.
#include <string_view>

#include "engine/ui/utf8.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::u32string decoded = eng::Utf8::Decode(text);
  qvfuzz::Require(eng::Utf8::Decode(eng::Utf8::Encode(decoded)) == decoded);
  return 0;
}
