#pragma once
// One music track's timing, in seconds or in samples: where the piece starts
// (also stage time 0), the end of its first pass, and the loop region.

#include <cstdint>
#include <string>

#include "engine/fields.h"

namespace qv {

enum class BGMTimeType : std::int32_t { Time = 0, TimeSamples = 1 };

struct BGMProfile {
  BGMTimeType timeType = BGMTimeType::Time;
  float startTime = -1.0f;
  float endTime = -1.0f;  // 0 or less: no end handling
  bool loop = false;
  float loopStartTime = -1.0f;  // negative counts as 0
  float loopEndTime = -1.0f;

  static void Describe(eng::FieldList<BGMProfile>& f) {
    f.Add("timeType", &BGMProfile::timeType)
        .Add("startTime", &BGMProfile::startTime)
        .Add("endTime", &BGMProfile::endTime)
        .Add("loop", &BGMProfile::loop)
        .Add("loopStartTime", &BGMProfile::loopStartTime)
        .Add("loopEndTime", &BGMProfile::loopEndTime);
  }

  float LoopStart() const { return loopStartTime > 0.0f ? loopStartTime : 0.0f; }
  // Why a profile cannot be used, or empty when it can. A looping profile
  // whose loop end is not after its loop start would jump back every frame.
  std::string Problem() const;
  // The same, and no point past a clip of `samples` sample frames at
  // `frequency`.
  std::string ProblemWithClip(int samples, int frequency) const;
};

}  // namespace qv
