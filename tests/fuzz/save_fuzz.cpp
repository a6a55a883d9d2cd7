// The save reader: whole files (mode byte 0) or plain JSON wrapped as a save.
#include <cstdint>
#include <cstdlib>

#include "data/player_save_store.h"
#include "data/save_paths.h"
#include "fuzz_wrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  if (size == 0) return 0;
  std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> file;
  if (data[0] & 1) {
    file = fuzz::Gzip(rest);
    SaveFileUtil::Scramble(file);
  } else {
    file.assign(rest.begin(), rest.end());
  }
  auto read = SaveFileCodec::Decode(file, nullptr);
  if (read) {
    // What was read writes and reads back the same.
    auto again = SaveFileCodec::Decode(SaveFileCodec::Encode(*read), nullptr);
    if (!again || !(*again == *read)) std::abort();
  }
  return 0;
}
