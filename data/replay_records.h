#pragma once
// The records of a replay file, and the field descriptions of the in-memory
// replay types they share. Members are in file order; never rename or
// reorder them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "engine/fields.h"
#include "stg/game_types.h"
#include "stg/replay_data.h"
#include "stg/replay_player_data.h"

namespace qv {

// A float that reads any JSON number: values a float cannot hold (and the
// infinities some writers produce) read as 0 instead of failing the file.
struct LenientFloat {
  float value = 0.0f;
};

// A plane position; null or missing reads as the default player position.
struct LenientVec3 {
  eng::Vec3 value{0.0f, 0.0f, 0.0f};
};

void Describe(eng::FieldList<SVector2>& f);
void Describe(eng::FieldList<SVector3>& f);
void Describe(eng::FieldList<ReplayPlayerDataArchive>& f);
void Describe(eng::FieldList<ReplayRunInfo>& f);

struct ReplaySerialize_StageInfo {
  std::int32_t stageID = 0;
  std::int64_t score = 0;

  static void Describe(eng::FieldList<ReplaySerialize_StageInfo>& f) {
    f.Add("stageID", &ReplaySerialize_StageInfo::stageID).Add("score", &ReplaySerialize_StageInfo::score);
  }
  bool operator==(const ReplaySerialize_StageInfo&) const = default;
};

// Where the data block lies, from the end of the header block.
struct ReplaySerialize_DataSegment {
  std::int64_t start = 0;
  std::int64_t length = 0;

  static void Describe(eng::FieldList<ReplaySerialize_DataSegment>& f) {
    f.Add("start", &ReplaySerialize_DataSegment::start).Add("length", &ReplaySerialize_DataSegment::length);
  }
  bool operator==(const ReplaySerialize_DataSegment&) const = default;
};

struct ReplaySerialize_Header : ReplayRunInfo {
  std::vector<ReplaySerialize_StageInfo> stageInfos;
  ReplaySerialize_DataSegment data;

  static void Describe(eng::FieldList<ReplaySerialize_Header>& f);
  bool operator==(const ReplaySerialize_Header&) const = default;
};

struct ReplaySerialize_ReplayData {
  std::int32_t stageID = 0;
  std::int32_t randomSeed = 0;
  std::vector<std::int32_t> inputs;
  std::optional<std::vector<SVector2>> joystickInputs;
  // Null or left out: no list, which playback tells apart from an empty one.
  std::optional<std::vector<std::int32_t>> playerHitFrames;
  ReplayPlayerDataArchive startPlayData;

  ReplaySerialize_ReplayData() { startPlayData.planePos = StgConstants::DefaultPlayerPosition; }
  static void Describe(eng::FieldList<ReplaySerialize_ReplayData>& f);
};

}  // namespace qv

namespace eng {

template <>
struct FieldCodec<qv::LenientFloat> {
  static void Read(const Json& j, qv::LenientFloat& out, FieldReader& r);
  static Json Write(const qv::LenientFloat& v) { return detail::WriteFloat(detail::FloatForJson(v.value)); }
};

template <>
struct FieldCodec<qv::LenientVec3> {
  static void Read(const Json& j, qv::LenientVec3& out, FieldReader& r);
  static Json Write(const qv::LenientVec3& v);
};

}  // namespace eng
