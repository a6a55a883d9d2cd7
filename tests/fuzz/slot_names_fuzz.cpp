// Replay slot names: any text is either refused or names a slot whose
// canonical file name it starts with.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/replay_file_store.h"
#include "fuzz_wrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  std::int32_t slot = 12345;
  const bool ok = ReplayFileStore::TryParseSlot(name, slot);
  if (!ok) {
    if (slot != -1) std::abort();
    return 0;
  }
  if (slot < 0 || slot > ReplayFileStore::kMaxSlot) std::abort();
  if (name.substr(0, 8) != ReplayFileStore::GetSlotFileName(slot)) std::abort();
  return 0;
}
