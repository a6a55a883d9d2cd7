// The replay stage data reader: whole files (mode byte 0) or stage-list JSON
// wrapped into a file behind a good header.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "data/replay_serializer.h"
#include "fuzz_wrap.h"
#include "stg/player_status.h"

// Refused input is a normal result and returns 0; only data that decodes is held to the limits
// below, and breaking one aborts so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  if (size == 0) return 0;
  // Only the lowest bit of the first byte counts: 2 also means a whole file, and 3 wraps.
  const auto [wrapped, rest] = fuzz::Split(data, size);
  std::vector<std::uint8_t> file;
  std::optional<ReplaySerialize_Header> header;
  if (wrapped) {
    // The header must state the compressed length, so rest is gzipped here just for its size;
    // ReplayFile compresses it again with the same settings.
    const std::string h = fuzz::HeaderFor(fuzz::Gzip(rest).size());
    file = fuzz::ReplayFile(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(h.data()), h.size()),
                            rest);
  } else {
    file.assign(rest.begin(), rest.end());
  }
  header = ReplaySerializer::DecodeHeader(file, nullptr);
  if (!header) return 0;
  auto stages = ReplaySerializer::DecodeStageData(file, *header, nullptr);
  if (!stages) return 0;
  if (stages->size() > ReplayLimits::kMaxStages) std::abort();
  for (auto& s : *stages) {
    if (s.inputs.size() > ReplayLimits::kMaxFramesPerStage) std::abort();
    const auto& a = s.startPlayData;
    // Comparing scoreRate with itself is unequal only for NaN.
    if (a.lifeCount < 0 || a.lifeCount > PlayerStatus::MaxLives || a.power < PlayerStatus::MinPower ||
        a.power > PlayerStatus::MaxPower || a.score < 0 || a.scoreRate != a.scoreRate)
      std::abort();
    if (!std::isfinite(a.planePos.x) || !std::isfinite(a.planePos.y) || !std::isfinite(a.planePos.z)) std::abort();
  }
  return 0;
}
