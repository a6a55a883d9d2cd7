/*
 * Binds the JSON names of the replay records to their members, for reading and writing alike.
 * Floats and the plane position go through the lenient wrapper types, whose codecs stand at the
 * end, so one number out of range does not cost the whole replay. The serializer walks these lists
 * by name when it writes stages.
 */
#include "data/replay_records.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

// The member is a template argument, so both lambdas capture nothing. The wrapper exists just
// during the transfer; the record keeps a plain float.
template <class T, float T::*Member>
void AddLenient(eng::FieldList<T>& f, const char* name) {
  f.AddProperty(
      name, [](const T& o) { return LenientFloat{o.*Member}; }, [](T& o, LenientFloat v) { o.*Member = v.value; });
}

}  // namespace

void Describe(eng::FieldList<SVector2>& f) {
  AddLenient<SVector2, &SVector2::x>(f, "x");
  AddLenient<SVector2, &SVector2::y>(f, "y");
}

void Describe(eng::FieldList<SVector3>& f) {
  AddLenient<SVector3, &SVector3::x>(f, "x");
  AddLenient<SVector3, &SVector3::y>(f, "y");
  AddLenient<SVector3, &SVector3::z>(f, "z");
}

void Describe(eng::FieldList<ReplayPlayerDataArchive>& f) {
  using A = ReplayPlayerDataArchive;
  f.Add("lifeCount", &A::lifeCount)
      .Add("lifeFragmentCount", &A::lifeFragmentCount)
      .Add("spellcardCount", &A::spellcardCount)
      .Add("spellcardFragmentCount", &A::spellcardFragmentCount)
      .Add("borderCount", &A::borderCount)
      .Add("power", &A::power)
      .Add("starPoint", &A::starPoint)
      .Add("starPointType", &A::starPointType)
      .Add("score", &A::score)
      .Add("maxItemScore", &A::maxItemScore)
      .Add("graze", &A::graze)
      .Add("greenPoint", &A::greenPoint);
  AddLenient<A, &A::scoreRate>(f, "scoreRate");
  f.Add("continuePlay", &A::continuePlay);
  // Wrapping the position here selects the lenient codec for this one member, leaving other Vec3
  // fields alone.
  f.AddProperty(
      "planePos", [](const A& a) { return LenientVec3{a.planePos}; },
      [](A& a, LenientVec3 v) { a.planePos = v.value; });
}

void Describe(eng::FieldList<ReplayRunInfo>& f) {
  using R = ReplayRunInfo;
  f.Add("repVersion", &R::repVersion)
      .Add("appVersion", &R::appVersion)
      .Add("platformType", &R::platformType)
      .Add("playerName", &R::playerName)
      .Add("timestamp", &R::timestamp)
      .Add("planeType", &R::planeType)
      .Add("inputSourceType", &R::inputSourceType)
      .Add("autoPreDeadSpell", &R::autoPreDeadSpell)
      .Add("gameRank", &R::gameRank)
      .Add("isPracticeMode", &R::isPracticeMode)
      .Add("practiceMode", &R::practiceMode)
      .Add("lastStageID", &R::lastStageID)
      .Add("allClear", &R::allClear);
}

void ReplaySerialize_Header::Describe(eng::FieldList<ReplaySerialize_Header>& f) {
  // The run fields come from the ReplayRunInfo description above, so a field added there reaches
  // the header too.
  f.Base<ReplayRunInfo>()
      .Add("stageInfos", &ReplaySerialize_Header::stageInfos)
      .Add("data", &ReplaySerialize_Header::data);
}

void ReplaySerialize_ReplayData::Describe(eng::FieldList<ReplaySerialize_ReplayData>& f) {
  using D = ReplaySerialize_ReplayData;
  // ReplaySerializer::Write compares against "inputs", "joystickInputs" and "playerHitFrames"
  // literally. Renaming one here alone would make it write the empty list of its temporary record.
  f.Add("stageID", &D::stageID)
      .Add("randomSeed", &D::randomSeed)
      .Add("inputs", &D::inputs)
      .Add("joystickInputs", &D::joystickInputs)
      .Add("playerHitFrames", &D::playerHitFrames)
      .Add("startPlayData", &D::startPlayData);
}

}  // namespace qv

namespace eng {

void FieldCodec<qv::LenientFloat>::Read(const Json& j, qv::LenientFloat& out, FieldReader& r) {
  const double d = detail::ReadNumber(j, r);
  // The range test must precede the cast, since converting a double beyond float range is
  // undefined: 1e39 becomes 0.
  out.value = detail::FitsFloat(d) ? static_cast<float>(d) : 0.0f;
}

void FieldCodec<qv::LenientVec3>::Read(const Json& j, qv::LenientVec3& out, FieldReader& r) {
  // Starts from the value out already holds, not from zero, then reads through SVector3 and its
  // lenient components.
  qv::SVector3 v(out.value);
  ReadValue(j, v, r);
  out.value = v.ToVector3();
}

// Uses the same SVector3 description as reading, so both directions agree on the names x, y and z.
Json FieldCodec<qv::LenientVec3>::Write(const qv::LenientVec3& v) { return WriteFields(qv::SVector3(v.value)); }

}  // namespace eng
