#include <fmt/format.h>

#include "data/profiles.h"

namespace qv {

std::string BGMProfile::Problem() const {
  if (loop && endTime > 0.0f && !(loopEndTime > LoopStart()))
    return fmt::format("its loop end {0} is not after its loop start {1}", loopEndTime, LoopStart());
  return {};
}

std::string BGMProfile::ProblemWithClip(int samples, int frequency) const {
  if (std::string p = Problem(); !p.empty()) return p;
  // Compared in the profile's unit.
  const double length =
      timeType == BGMTimeType::TimeSamples ? static_cast<double>(samples) : static_cast<double>(samples) / frequency;
  // An end at or past the last sample is never reached: the clip plays out first.
  auto past = [&](float v) { return static_cast<double>(v) >= length; };
  if (past(startTime)) return fmt::format("its start {0} lies past the clip's end {1}", startTime, length);
  if (endTime > 0.0f && past(endTime)) return fmt::format("its end {0} lies past the clip's end {1}", endTime, length);
  if (loop && endTime > 0.0f && (past(loopEndTime) || past(LoopStart())))
    return fmt::format("its loop {0}..{1} lies past the clip's end {2}", LoopStart(), loopEndTime, length);
  return {};
}

}  // namespace qv
