/*
 * Keeps the run's counters (score, lives, spellcards, power, star points, graze) within their
 * ranges and tells the displays which field changed. The adders for 32-bit counters sum in 64
 * bits, clamp, store and then signal through Changed; those that find nothing to do return before
 * the signal. Snapshots copy counters out and back, and ClampSnapshot stands between the stored
 * data and the live fields. ResetForNewRun, RestoreSnapshot and AddScore send no signal
 * themselves, while ResetForContinue signals All.
 */
#include "stg/player_status.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/game_events.h"
#include "stg/my_plane_object.h"

namespace qv {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Narrows only after the clamp, so a 64-bit sum of two 32-bit values can neither overflow nor
// wrap. Callers must keep lo no greater than hi, as std::clamp requires, and both within 32 bits.
std::int32_t Clamp32(std::int64_t v, std::int64_t lo = kInt32Min, std::int64_t hi = kInt32Max) {
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// Asks the displays to show what changed; without a subscriber nothing happens.
void Changed(PlayerStatusField field) { GameEvents::PlayerStatusChanged.Invoke({field}); }

// The result may be null, so callers test it before use.
MyPlaneObject* Plane() { return GameContext::player.Get(); }

// Fragments toward a whole counter (lives or bombs): n fragments added, every
// `per` of them make one more, up to `max`; at the top the rest is dropped.
void AddFragments(std::int32_t& count, std::int32_t& fragments, std::int32_t n, std::int32_t per, std::int32_t max,
                  bool* gained) {
  if (gained) *gained = false;
  // A negative n stops at zero fragments; it never breaks up a whole one from count.
  std::int64_t f = std::max<std::int64_t>(0, std::int64_t(fragments) + n);
  if (f >= per) {
    // With per at 3, 2 fragments and an n of 5 make 7: count rises by 2 and 1 fragment is left.
    // The remainder is worked out after count is updated, because reaching max drops it.
    count = Clamp32(std::int64_t(count) + f / per, 0, max);
    f = count >= max ? 0 : f % per;
    if (gained) *gained = true;
  }
  fragments = static_cast<std::int32_t>(f);
}

// True means count was below max, even if only part of n fitted: 7 plus 3 with a max of 8 gives 8.
// At max nothing changes, whatever the sign of n.
bool AddWhole(std::int32_t& count, std::int32_t n, std::int32_t max) {
  if (count >= max) return false;
  count = Clamp32(std::int64_t(count) + n, 0, max);
  return true;
}

// Clamps a restored value into its range; notes whether it had to.
template <typename T>
T Restored(T value, T lo, T hi, bool& clamped) {
  if (value < lo || value > hi) clamped = true;
  return std::clamp(value, lo, hi);
}

}  // namespace

void PlayerStatus::ResetForNewRun() {
  if (!GameContext::isPracticeMode) {
    power = 100;
    lifeCount = 2;
  } else {
    // Practice can start at a later stage, so the starting power depends on it: 100 for stage 1,
    // 300 for stage 2 and 400 for the others.
    power = GameContext::startStage == 1 ? 100 : GameContext::startStage == 2 ? 300 : 400;
    lifeCount = 8;
  }
  starPointType = StarShardColor::Green;
  lifeFragmentCount = 0;
  spellcardCount = 3;
  spellcardFragmentCount = 0;
  starPoint = 0;
  maxItemScore = 10000;
  borderCount = 0;
  score = 0;
  scoreRate = 0.0f;
  continuePlay = 0;
  graze = 0;
  greenPoint = 0;
  spellcardEnabled = true;
  specialCardFlag = false;
  clearedStages.clear();
}

// Leaves continuePlay, borderCount, greenPoint, the star colour and the cleared stages as they
// were, unlike a new run.
void PlayerStatus::ResetForContinue() {
  score = 0;
  lifeCount = 2;
  lifeFragmentCount = 0;
  spellcardCount = 3;
  spellcardFragmentCount = 0;
  power = 400;
  starPoint = 0;
  maxItemScore = 100000;
  graze = 0;
  scoreRate = 0.0f;
  Changed(PlayerStatusField::All);
}

ReplayPlayerDataArchive PlayerStatus::CreateSnapshot() {
  ReplayPlayerDataArchive a;
  a.lifeCount = lifeCount;
  a.lifeFragmentCount = lifeFragmentCount;
  a.spellcardCount = spellcardCount;
  a.spellcardFragmentCount = spellcardFragmentCount;
  a.borderCount = borderCount;
  a.power = power;
  a.starPoint = starPoint;
  a.starPointType = starPointType;
  a.score = score;
  a.maxItemScore = maxItemScore;
  a.graze = graze;
  a.greenPoint = greenPoint;
  a.scoreRate = scoreRate;
  a.continuePlay = continuePlay;
  return a;
}

bool PlayerStatus::ClampSnapshot(ReplayPlayerDataArchive& a) {
  bool clamped = false;
  a.lifeCount = Restored(a.lifeCount, 0, MaxLives, clamped);
  // The top is one below a full set, since AddFragments turns a full set into a life at once and
  // never leaves one in the counter.
  a.lifeFragmentCount = Restored(a.lifeFragmentCount, 0, LifeFragmentsPerLife - 1, clamped);
  a.spellcardCount = Restored(a.spellcardCount, 0, MaxSpellcards, clamped);
  a.spellcardFragmentCount = Restored(a.spellcardFragmentCount, 0, SpellcardFragmentsPerCard - 1, clamped);
  a.borderCount = Restored(a.borderCount, 0, std::numeric_limits<std::int32_t>::max(), clamped);
  a.power = Restored(a.power, MinPower, MaxPower, clamped);
  a.starPoint = Restored(a.starPoint, 0, MaxStarPoint, clamped);
  // An enum read from stored data can hold a number that names no colour; such a value becomes Red
  // and counts as clamped.
  switch (a.starPointType) {
    case StarShardColor::Red:
    case StarShardColor::Green:
    case StarShardColor::Blue: break;
    default: clamped = true; a.starPointType = StarShardColor::Red;
  }
  a.score = Restored<std::int64_t>(a.score, 0, StgConstants::MaxScore, clamped);
  a.maxItemScore = Restored(a.maxItemScore, 0, std::numeric_limits<std::int32_t>::max(), clamped);
  a.graze = Restored(a.graze, 0, std::numeric_limits<std::int32_t>::max(), clamped);
  a.greenPoint = Restored(a.greenPoint, 0, std::numeric_limits<std::int32_t>::max(), clamped);
  if (a.scoreRate != a.scoreRate) {  // NaN gives 0
    clamped = true;
    a.scoreRate = 0.0f;
  }
  a.continuePlay = Restored(a.continuePlay, 0, std::numeric_limits<std::int32_t>::max(), clamped);
  return clamped;
}

void PlayerStatus::RestoreSnapshot(const ReplayPlayerDataArchive* archive) {
  if (!archive) return;
  // Clamping works on a copy, so the caller's archive keeps its values and the live fields are
  // written only with values already in range.
  ReplayPlayerDataArchive a = *archive;
  const bool clamped = ClampSnapshot(a);
  lifeCount = a.lifeCount;
  lifeFragmentCount = a.lifeFragmentCount;
  spellcardCount = a.spellcardCount;
  spellcardFragmentCount = a.spellcardFragmentCount;
  borderCount = a.borderCount;
  power = a.power;
  starPoint = a.starPoint;
  starPointType = a.starPointType;
  score = a.score;
  maxItemScore = a.maxItemScore;
  graze = a.graze;
  greenPoint = a.greenPoint;
  scoreRate = a.scoreRate;
  continuePlay = a.continuePlay;
  if (clamped) eng::Log::Warn("PlayerStatus: the stage snapshot held counters out of range; they were clamped");
}

void PlayerStatus::SetBorderMaxForStage(std::int32_t stageId, bool resetCount) {
  if (resetCount) borderCount = 0;
  // Zero stands when the table has no entry for the rank or the stage, and AddBorder then adds
  // nothing.
  borderMax = 0;
  if (auto rank = borderMaxTable.find(GameContext::gameRank); rank != borderMaxTable.end()) {
    if (auto stage = rank->second.find(stageId); stage != rank->second.end()) borderMax = stage->second;
  }
  Changed(PlayerStatusField::BorderQuota);
}

void PlayerStatus::AddScore(std::int64_t points) {
  // Drops the last digit toward zero, so 1234 adds 1230 and -15 takes away 10.
  const std::int64_t step = points - points % 10;
  std::int64_t sum = 0;
  // On overflow sum holds a wrapped value, so the sign of step picks the end of the range instead.
  if (__builtin_add_overflow(score, step, &sum)) sum = step > 0 ? StgConstants::MaxScore : 0;
  score = std::clamp<std::int64_t>(sum, 0, StgConstants::MaxScore);
}

void PlayerStatus::AddLifeFragments(std::int32_t n, bool* gained) {
  // Returning here still sets gained, so the caller can read it on either path.
  if (lifeCount >= MaxLives) {
    if (gained) *gained = false;
    return;
  }
  AddFragments(lifeCount, lifeFragmentCount, n, LifeFragmentsPerLife, MaxLives, gained);
  Changed(PlayerStatusField::Lives);
}

bool PlayerStatus::AddLives(std::int32_t n) {
  if (!AddWhole(lifeCount, n, MaxLives)) return false;
  Changed(PlayerStatusField::Lives);
  return true;
}

void PlayerStatus::LoseLife() {
  if (lifeCount <= 0) return;
  --lifeCount;
  Changed(PlayerStatusField::Lives);
}

void PlayerStatus::AddSpellcardFragments(std::int32_t n, bool* gained) {
  if (spellcardCount >= MaxSpellcards) {
    if (gained) *gained = false;
    return;
  }
  AddFragments(spellcardCount, spellcardFragmentCount, n, SpellcardFragmentsPerCard, MaxSpellcards, gained);
  Changed(PlayerStatusField::Spellcards);
}

bool PlayerStatus::AddSpellcards(std::int32_t n) {
  if (!AddWhole(spellcardCount, n, MaxSpellcards)) return false;
  Changed(PlayerStatusField::Spellcards);
  return true;
}

void PlayerStatus::UseSpellcard() {
  if (spellcardCount <= 0) return;
  --spellcardCount;
  Changed(PlayerStatusField::Spellcards);
}

void PlayerStatus::ResetSpellcards() {
  spellcardCount = 3;
  spellcardFragmentCount = 0;
  Changed(PlayerStatusField::Spellcards);
}

void PlayerStatus::AddPower(std::int32_t n) {
  // A change that pushes further past an end is dropped without a signal, but power at MaxPower
  // can still go down and power at MinPower can still go up.
  if ((n > 0 && power >= MaxPower) || (n < 0 && power <= MinPower)) return;
  power = Clamp32(std::int64_t(power) + n, MinPower, MaxPower);
  Changed(PlayerStatusField::Power);
  // Runs after power is stored, and only for a plane that exists and is alive.
  if (MyPlaneObject* plane = Plane(); plane && plane->IsAlive()) plane->RefreshPowerLevel();
}

void PlayerStatus::SetStarPointType(StarShardColor color) {
  starPointType = color;
  Changed(PlayerStatusField::StarType);
}

void PlayerStatus::AddStarPoints(std::int32_t n) {
  // A full gauge takes no more points, so StarGaugeFull is raised on the call that fills it and
  // not again until the points have been lowered, as ResetStarPoints does.
  if (starPoint >= MaxStarPoint) return;
  const std::int64_t sum = std::int64_t(starPoint) + n;
  starPoint = Clamp32(sum, 0, MaxStarPoint);
  // Tests the sum before clamping, so overshooting the top counts as filling the gauge; without a
  // plane the points are kept but the event is not raised.
  if (sum >= MaxStarPoint && Plane()) GameEvents::StarGaugeFull.Invoke({});
  Changed(PlayerStatusField::StarFill);
}

void PlayerStatus::ResetStarPoints() {
  if (starPoint == 0) return;
  starPoint = 0;
  Changed(PlayerStatusField::StarFill);
}

void PlayerStatus::AddMaxItemScore(std::int32_t n) {
  // Only the lower bound is given; the upper one defaults to the 32-bit maximum.
  maxItemScore = Clamp32(std::int64_t(maxItemScore) + n, 0);
  Changed(PlayerStatusField::MaxPoint);
}

void PlayerStatus::AddGraze(std::int32_t n) {
  const std::int64_t total = std::int64_t(graze) + n;
  graze = Clamp32(total, 0);
  // Looks at the new total: going from 19 to 20 raises maxItemScore by 10, going from 20 to 21
  // does not.
  if (total > 0 && total % 10 == 0) AddMaxItemScore(10);
  Changed(PlayerStatusField::Graze);
}

void PlayerStatus::AddBorder() {
  // Uses >= because SetBorderMaxForStage can lower borderMax below a count that it was told to
  // keep.
  if (borderCount >= borderMax) return;
  ++borderCount;
  Changed(PlayerStatusField::Border);
}

// Looks up each stage from First to Last, so the order of clearedStages and repeated entries make
// no difference.
bool PlayerStatus::AreAllStagesCleared() {
  if (clearedStages.empty()) return false;
  for (std::int32_t stage = StageIds::First; stage <= StageIds::Last; ++stage)
    if (std::find(clearedStages.begin(), clearedStages.end(), stage) == clearedStages.end()) return false;
  return true;
}

}  // namespace qv
