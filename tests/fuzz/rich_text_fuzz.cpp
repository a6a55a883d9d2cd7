// Rich-text markup of any text, on and off; every styled character points
// back into the text it came from.
#include <string_view>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u32string text = eng::Utf8::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  for (bool rich : {true, false}) {
    for (const eng::StyledChar& c : eng::ParseRichText(text, rich))
      qvfuzz::Require(c.source >= 0 && static_cast<std::size_t>(c.source) < text.size());
  }
  return 0;
}
