// A whole replay as playback reads it: header, stage data, assembled info.
// Mode byte 0: the rest is a file; otherwise it is header JSON, a zero byte
// and stage-list JSON, wrapped into a file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "data/replay_serializer.h"
#include "fuzz_wrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  if (size == 0) return 0;
  const auto [wrapped, rest] = fuzz::Split(data, size);
  std::vector<std::uint8_t> file;
  std::optional<std::int64_t> wrappedLength;
  if (wrapped) {
    const auto zero = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    const auto split = static_cast<std::size_t>(zero - rest.begin());
    const auto stages = zero == rest.end() ? rest.last(0) : rest.subspan(split + 1);
    file = fuzz::ReplayFile(rest.first(split), stages);
    wrappedLength = static_cast<std::int64_t>(fuzz::Gzip(stages).size());
  } else {
    file.assign(rest.begin(), rest.end());
  }
  auto header = ReplaySerializer::DecodeHeader(file, nullptr);
  if (!header) return 0;
  // Wrapped JSON cannot know its own gzip length: point the header at it.
  if (wrappedLength) header->data = {0, *wrappedLength};
  auto stages = ReplaySerializer::DecodeStageData(file, *header, nullptr);
  if (!stages) return 0;
  const ReplayInfo info = ReplaySerializer::Assemble(*header, std::move(*stages));
  if (!std::is_sorted(info.stageDatas.begin(), info.stageDatas.end(),
                      [](const auto& a, const auto& b) { return a.stageID < b.stageID; }))
    std::abort();
  // What was read writes and reads back.
  auto written = ReplaySerializer::Write(&info);
  if (!written || !ReplaySerializer::DecodeHeader(written->bytes, nullptr)) std::abort();
  return 0;
}
