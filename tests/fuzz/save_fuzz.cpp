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
  const auto [wrapped, rest] = fuzz::Split(data, size);
  std::vector<std::uint8_t> file;
  if (wrapped) {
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
