// The replay header reader: whole files (mode byte 0) or header JSON wrapped
// into a file.
#include <cstdint>
#include <cstdlib>

#include "data/replay_serializer.h"
#include "fuzz_wrap.h"

// Turns the input into a file, either as given or as header JSON beside an empty stage list, and
// aborts when a header that decodes breaks one of the limits checked at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  if (size == 0) return 0;
  const auto [wrapped, rest] = fuzz::Split(data, size);
  std::vector<std::uint8_t> file;
  if (wrapped) {
    const std::string empty = "[]";
    file = fuzz::ReplayFile(
        rest, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(empty.data()), empty.size()));
  } else {
    file.assign(rest.begin(), rest.end());
  }
  auto header = ReplaySerializer::DecodeHeader(file, nullptr);
  if (header) {
    const auto plane = static_cast<int>(header->planeType);
    const auto rank = static_cast<int>(header->gameRank);
    // The rank range has a gap: 0 to 3 and 10 pass, while 4 to 9, anything above 10 and anything
    // negative abort.
    if (plane < 0 || plane > 3 || (rank < 0 || (rank > 3 && rank != 10))) std::abort();
    if (header->stageInfos.size() > ReplayLimits::kMaxStages) std::abort();
    if (header->playerName.size() > ReplayLimits::kMaxNameBytes) std::abort();
  }
  return 0;
}
