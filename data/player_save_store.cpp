/*
 * Turns the save record into file bytes and back, and keeps the one live copy that the game reads
 * and changes. Loading reads and decodes on a worker, then installs the result through
 * OnFileLoaded; from then on event handlers and direct calls edit rows in data_ and set dirty_,
 * which Save checks before it writes. The keyed lists follow one pattern: find the row by its key,
 * or append a fresh one. An unreadable file leaves an empty record, and setAsidePending_ blocks
 * writing until the old file is out of the way.
 */
#include "data/player_save_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/encoding_util.h"
#include "core/main_loop.h"
#include "core/stg_util.h"
#include "core/zip_codec.h"
#include "data/json_helper.h"
#include "data/save_paths.h"
#include "engine/files.h"
#include "engine/log.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_events.h"
#include "stg/player_status.h"

namespace qv {

namespace {

constexpr int kGzipLevel = 3;

// Rows store enum values as integers. Keys are written and compared through these same overloads,
// so both sides always agree.
std::int32_t I(PlayerCharacter c) { return static_cast<std::int32_t>(c); }
std::int32_t I(GameRank r) { return static_cast<std::int32_t>(r); }

// Counters stop at their largest value rather than wrap.
template <class T>
void CountOne(T& counter) {
  // The test comes before the increment because overflowing a signed integer is undefined. A
  // 32-bit counter at 2147483647 stays there.
  if (counter < std::numeric_limits<T>::max()) ++counter;
}

template <class T>
void CheckCount(const std::vector<T>& list, const char* name) {
  // Exactly 100000 entries pass and 100001 throw. Decode catches the FieldError and reports the
  // file as unreadable, so call this inside its try block.
  if (list.size() > SaveLimits::kMaxListEntries)
    throw eng::FieldError(
        "Player.save", name,
        fmt::format("{0} entries, more than the {1} allowed", list.size(), SaveLimits::kMaxListEntries));
}

}  // namespace

// ---- file form ----

std::vector<std::uint8_t> SaveFileCodec::Encode(const PlayerSaveData& data) {
  // The order is JSON, then gzip, then scrambling. Decode undoes the steps in reverse, so a change
  // to one side needs the matching change on the other.
  const std::string text = *JsonHelper::ToJson(&data);
  Bytes bytes = ZipCodec::GzipBytes(EncodingUtil::GetUtf8NoBom().GetBytes(text), kGzipLevel);
  SaveFileUtil::Scramble(bytes);
  return bytes;
}

// The bytes are taken by value because unscrambling rewrites them in place. A record is returned
// only when every step succeeded; no partly read record gets out.
std::optional<PlayerSaveData> SaveFileCodec::Decode(std::vector<std::uint8_t> bytes, std::string* error) {
  // Lets each early exit store its reason and return nothing in one statement. The error pointer
  // may be null.
  auto fail = [error](std::string why) -> std::optional<PlayerSaveData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("the file is empty");
  SaveFileUtil::Unscramble(bytes);
  std::optional<std::string> message;
  // The limit, 64 << 20 or 67108864 bytes, is for the unpacked text, because a small gzip stream
  // can expand to many times its own size.
  auto plain = ZipCodec::GunzipBytes(std::span<const std::uint8_t>(bytes), SaveLimits::kMaxJsonBytes, message);
  if (!plain) return fail(message.value_or("gzip data is damaged"));
  try {
    eng::ReadOptions options{"Player.save", false};
    const std::string text = JsonHelper::DecodeUtf8(*plain);
    if (text.empty()) return fail("the file holds no text");
    const eng::Json doc = JsonHelper::Parse(text, options);
    // The reader would take null as "keep every default": an empty record
    // in place of whatever the file once held.
    if (doc.is_null()) return fail("the file holds null, not a record");
    auto data = std::make_optional<PlayerSaveData>();
    eng::ReadFields(doc, *data, options);
    // The lists can be counted only once they have been read. A list that is too long refuses the
    // whole file instead of being shortened.
    CheckCount(data->scores, "scores");
    CheckCount(data->spellInfos, "spellInfos");
    CheckCount(data->playInfos, "playInfos");
    CheckCount(data->playedStageDatas, "playedStageDatas");
    CheckCount(data->unlockedStageExPlanes, "unlockedStageExPlanes");
    for (auto& s : data->scores) SaveFileUtil::CapUtf8(s.playerName, SaveLimits::kMaxNameBytes);
    for (auto& s : data->spellInfos) SaveFileUtil::CapUtf8(s.spellID, SaveLimits::kMaxNameBytes);
    return data;
  } catch (const eng::FieldError& e) {
    return fail(e.what());
  }
}

// ---- loading and saving ----

PlayerSaveStore::~PlayerSaveStore() { UnsubscribeGameEvents(); }

void PlayerSaveStore::LoadAsync() {
  // The callback runs after a failed or missing load too, so loaded means that the attempt is
  // over, not that a file was found.
  LoadWithCallback([this] { MarkLoaded(); });
}

void PlayerSaveStore::LoadWithCallback(std::function<void()> done) {
  // The path is fixed here and copied into the worker, which therefore uses no member of the
  // store.
  const std::string path = SavePaths::GetSaveFilePath();
  // The store may be destroyed while the worker is still reading. The weak pointer lets the
  // completion detect that before it touches any member through this.
  std::weak_ptr<int> alive = lifetime_;
  TaskDispatcher::RunOnThreadPoolThen([path] { return LoadFile(path); },
                                      [this, alive, path, done = std::move(done)](WorkResult<LoadResult> r) {
                                        if (alive.expired()) return;
                                        // Work that never ran says nothing about the file: read it here.
                                        LoadResult result = r.value ? std::move(*r.value) : LoadFile(path);
                                        OnFileLoaded(std::move(result), path, done);
                                      });
}

// Three outcomes must stay distinct: no file (fileExists false), a decoded record (data set), and
// a file that could not be read (fileExists true, data empty, error filled).
PlayerSaveStore::LoadResult PlayerSaveStore::LoadFile(const std::string& path) {
  LoadResult result;
  if (!eng::Files::Exists(path)) return result;
  // Set before reading, so a failed or oversized read still counts as a file worth keeping aside.
  result.fileExists = true;
  auto bytes = SaveFileUtil::ReadCapped(path, SaveLimits::kMaxFileBytes, &result.error);
  if (bytes) result.data = SaveFileCodec::Decode(std::move(*bytes), &result.error);
  return result;
}

void PlayerSaveStore::OnFileLoaded(LoadResult result, const std::string& path, const std::function<void()>& done) {
  // A missing file is the normal first start and passes without an error.
  if (!result.data && result.fileExists) {
    eng::Log::Error(
        "PlayerSaveStore: the save {0} cannot be read ({1}); it is kept aside and play starts from an "
        "empty record",
        path, result.error);
    if (auto kept = SaveFileUtil::SetAside(path))
      eng::Log::Info("PlayerSaveStore: the unreadable save is now {0}", *kept);
    else
      setAsidePending_ = true;
  }
  // Replaces the whole record, so row pointers taken earlier are no longer valid, and changes made
  // before the load finished are dropped.
  data_ = result.data ? std::move(*result.data) : PlayerSaveData{};
  // Even the empty record after a failed load starts clean; nothing is written until something
  // changes.
  dirty_ = false;
  if (done) done();
}

void PlayerSaveStore::SetDataForTesting(PlayerSaveData data) {
  data_ = std::move(data);
  dirty_ = false;
  loaded_ = true;
}

bool PlayerSaveStore::Save() {
  if (!dirty_) return true;
  if (!data_) return true;
  const std::string path = SavePaths::GetSaveFilePath();
  // An earlier attempt to move the unreadable file failed, so it is tried again before each write.
  // If the file has since gone, there is nothing left to protect and the flag is cleared.
  if (setAsidePending_) {
    if (eng::Files::Exists(path) && !SaveFileUtil::SetAside(path)) {
      eng::Log::Error("PlayerSaveStore: the unreadable save {0} is still in place; not writing over it", path);
      // dirty_ stays set, so the next Save tries both the move and the write again.
      return false;
    }
    setAsidePending_ = false;
  }
  std::string error;
  SaveFileUtil::EnsureDirectory(SavePaths::GetSaveDir());
  try {
    if (eng::Files::WriteBytes(path, SaveFileCodec::Encode(*data_), &error)) {
      // Cleared only after the write reports success; clearing it earlier would make the next Save
      // skip the retry.
      dirty_ = false;
      return true;
    }
  } catch (const std::exception& e) {
    // An exception from encoding or writing ends on the same path as a failed write: logged, with
    // the record still dirty.
    error = e.what();
  }
  eng::Log::Error("PlayerSaveStore: cannot write {0} ({1}); the record stays in memory and is written at the next save",
                  path, error);
  return false;
}

// ---- game events ----

void PlayerSaveStore::SubscribeGameEvents() {
  // A second subscription would run each handler twice and double the spell counts.
  if (subscriptions_) return;
  // Elements of a braced list are evaluated left to right, so each id lands at the index that
  // UnsubscribeGameEvents uses for the same event. The handlers capture this, which is why the
  // destructor must remove them.
  subscriptions_ = std::array<std::uint64_t, 5>{
      GameEvents::StageStart.Add([this](const StageStartArgs& a) { OnStageStart(a.stageID); }),
      GameEvents::BossSpawn.Add([this](const BossSpawnArgs&) { OnBossSpawn(); }),
      GameEvents::BossDefeated.Add([this](const BossDefeatedArgs&) { OnBossDefeated(); }),
      GameEvents::BossSpellStart.Add([this](const BossSpellStartArgs& a) { OnBossSpellStart(a.spellID); }),
      GameEvents::BossSpellGetBonus.Add([this](const BossSpellGetBonusArgs& a) { OnBossSpellGetBonus(a.spellID); }),
  };
}

void PlayerSaveStore::UnsubscribeGameEvents() {
  if (!subscriptions_) return;
  // A reference into subscriptions_, so the reset has to come after the last Remove. The reset
  // also turns a repeated call into a no-op.
  const auto& ids = *subscriptions_;
  GameEvents::StageStart.Remove(ids[0]);
  GameEvents::BossSpawn.Remove(ids[1]);
  GameEvents::BossDefeated.Remove(ids[2]);
  GameEvents::BossSpellStart.Remove(ids[3]);
  GameEvents::BossSpellGetBonus.Remove(ids[4]);
  subscriptions_.reset();
}

// Governs stage and boss progress only. The spell handlers test just isReplay, so spells met in
// practice are counted.
bool PlayerSaveStore::ProgressCounts() { return !GameContext::isPracticeMode && !GameContext::isReplay; }

PlayedStageData* PlayerSaveStore::CurrentStageRecord() {
  if (!data_ || !ProgressCounts()) return nullptr;
  // Adds the row if it is missing. The pointer stays valid only until playedStageDatas grows or is
  // replaced, so handlers use it at once.
  return &GetOrAddPlayedStage(currentStageId_, PlayerStatus::character, GameContext::gameRank);
}

void PlayerSaveStore::OnStageStart(std::int32_t stageId) {
  // Set in practice and replays as well, and before any record exists, because new score entries
  // read it too.
  currentStageId_ = stageId;
  if (data_ && ProgressCounts()) GetOrAddPlayedStage(stageId, PlayerStatus::character, GameContext::gameRank);
}

void PlayerSaveStore::OnBossSpawn() {
  PlayedStageData* record = CurrentStageRecord();
  // Meeting a boss again neither lowers Defeated to Fighting nor causes a needless write.
  if (record && record->bossState == StageBossState::None) {
    record->bossState = StageBossState::Fighting;
    dirty_ = true;
  }
}

void PlayerSaveStore::OnBossDefeated() {
  PlayedStageData* record = CurrentStageRecord();
  // None is accepted as well as Fighting, so a defeat counts even if no spawn was recorded.
  if (record && record->bossState != StageBossState::Defeated) {
    record->bossState = StageBossState::Defeated;
    dirty_ = true;
  }
}

void PlayerSaveStore::OnBossSpellStart(const std::string& spellId) {
  if (!data_ || GameContext::isReplay) return;
  CountOne(GetOrAddSpellPlayInfo(PlayerStatus::character, GameContext::gameRank, spellId).playCount);
  dirty_ = true;
}

void PlayerSaveStore::OnBossSpellGetBonus(const std::string& spellId) {
  if (!data_ || GameContext::isReplay) return;
  // If no row exists yet, one is added with playCount 0, and bonusCount then becomes 1.
  CountOne(GetOrAddSpellPlayInfo(PlayerStatus::character, GameContext::gameRank, spellId).bonusCount);
  dirty_ = true;
}

// ---- stage progress ----

PlayedStageData* PlayerSaveStore::FindPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r) {
  if (!data_) return nullptr;
  // A linear search that returns the first match. If a loaded file holds two rows with one key,
  // only the first is read and updated.
  for (auto& s : data_->playedStageDatas)
    if (s.stageID == stage && s.planeType == I(c) && s.gameRank == I(r)) return &s;
  return nullptr;
}

// The returned reference points into a vector, and the next row added may move it. Do not keep it
// across calls that can add a stage.
PlayedStageData& PlayerSaveStore::GetOrAddPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r) {
  if (PlayedStageData* found = FindPlayedStage(stage, c, r)) return *found;
  // Without a loaded record, an empty one is created so that the caller always gets a row.
  if (!data_) data_.emplace();
  dirty_ = true;
  return data_->playedStageDatas.emplace_back(PlayedStageData{stage, I(c), I(r), StageBossState::None});
}

bool PlayerSaveStore::HasPlayedStage(std::int32_t stage, PlayerCharacter c, GameRank r) const {
  // The cast only reaches the non-const finder, which changes nothing itself.
  return const_cast<PlayerSaveStore*>(this)->FindPlayedStage(stage, c, r) != nullptr;
}

bool PlayerSaveStore::HasMetStageBoss(std::int32_t stage, PlayerCharacter c, GameRank r) const {
  const PlayedStageData* s = const_cast<PlayerSaveStore*>(this)->FindPlayedStage(stage, c, r);
  return s && s->bossState != StageBossState::None;
}

// Ignores character and difficulty, unlike HasMetStageBoss: one win with any pair is enough.
bool PlayerSaveStore::HasDefeatedStageBoss(std::int32_t stage) const {
  if (!data_) return false;
  return std::any_of(data_->playedStageDatas.begin(), data_->playedStageDatas.end(),
                     [stage](const auto& s) { return s.stageID == stage && s.bossState == StageBossState::Defeated; });
}

// ---- spell cards ----

const SpellPlayInfoData* PlayerSaveStore::FindSpellPlayInfo(PlayerCharacter c, GameRank r,
                                                            const std::string& spellId) const {
  if (!data_) return nullptr;
  for (const auto& s : data_->spellInfos)
    if (s.planeType == I(c) && s.gameRank == I(r) && s.spellID == spellId) return &s;
  return nullptr;
}

SpellPlayInfoData& PlayerSaveStore::GetOrAddSpellPlayInfo(PlayerCharacter c, GameRank r, const std::string& spellId) {
  // Removing const is valid because the row belongs to this non-const store; the search is shared
  // with the read-only callers.
  if (auto* found = FindSpellPlayInfo(c, r, spellId)) return const_cast<SpellPlayInfoData&>(*found);
  if (!data_) data_.emplace();
  dirty_ = true;
  // Values are given by position, so they must follow the member order of SpellPlayInfoData:
  // bonusCount before playCount.
  return data_->spellInfos.emplace_back(SpellPlayInfoData{I(c), I(r), spellId, 0, 0});
}

// ---- play statistics ----

const PlayInfoData* PlayerSaveStore::FindPlayInfo(PlayerCharacter c, GameRank r) const {
  if (!data_) return nullptr;
  for (const auto& p : data_->playInfos)
    if (p.planeType == I(c) && p.gameRank == I(r)) return &p;
  return nullptr;
}

PlayInfoData& PlayerSaveStore::GetOrAddPlayInfo(PlayerCharacter c, GameRank r) {
  if (auto* found = FindPlayInfo(c, r)) return const_cast<PlayInfoData&>(*found);
  if (!data_) data_.emplace();
  dirty_ = true;
  PlayInfoData info;
  info.planeType = I(c);
  info.gameRank = I(r);
  return data_->playInfos.emplace_back(info);
}

void PlayerSaveStore::AddPlayCount(PlayerCharacter c, GameRank r) {
  CountOne(GetOrAddPlayInfo(c, r).playCount);
  dirty_ = true;
}

void PlayerSaveStore::AddAllClear(PlayerCharacter c, GameRank r, bool continued) {
  // Returns before the lookup, so a practice clear does not even add an empty row.
  if (GameContext::isPracticeMode) return;
  PlayInfoData& info = GetOrAddPlayInfo(c, r);
  CountOne(info.allClearCount);
  // Three clears, one of them with a continue, raise allClearCount by 3 and
  // allClearCount_NoContinue by 2.
  if (!continued) CountOne(info.allClearCount_NoContinue);
  dirty_ = true;
}

void PlayerSaveStore::BeginPlayTimeCount(PlayerCharacter c, GameRank r) {
  const PlayInfoData& info = GetOrAddPlayInfo(c, r);
  // Kept as an index because adding another row may move the vector's storage. The reference lies
  // inside playInfos, so the pointer difference is its position: the third row gives 2.
  counted_ = static_cast<std::size_t>(&info - data_->playInfos.data());
  fraction_ = 0.0f;
}

void PlayerSaveStore::EndPlayTimeCount() {
  counted_.reset();
  fraction_ = 0.0f;
}

void PlayerSaveStore::TickPlayTime(float scaledDeltaSeconds) {
  // The bounds test covers a record that was replaced by one with fewer rows after counting began.
  if (!counted_ || !data_ || *counted_ >= data_->playInfos.size()) return;
  // Paused frames add nothing; a broken clock adds nothing either.
  if (!(scaledDeltaSeconds > 0.0f) || !std::isfinite(scaledDeltaSeconds)) return;
  // Whole seconds go to the record and the rest is carried over: 0.75 plus 0.5 makes 1.25, which
  // adds one second and keeps 0.25. At most one second moves per call.
  fraction_ += scaledDeltaSeconds;
  if (fraction_ >= 1.0f) {
    fraction_ -= 1.0f;
    CountOne(data_->playInfos[*counted_].totalPlayTime);
    dirty_ = true;
  }
}

// ---- scores ----

std::vector<std::size_t> PlayerSaveStore::SortedScoreIndices(std::int32_t c, std::int32_t r) const {
  // Returns positions in data_->scores instead of copies, so AddScoreEntry can erase the exact
  // row. Scores 500, 900, 500 at positions 0, 1, 2 give 1, 0, 2; the stable sort keeps the earlier
  // 500 first.
  std::vector<std::size_t> idx;
  if (!data_) return idx;
  for (std::size_t i = 0; i < data_->scores.size(); ++i)
    if (data_->scores[i].planeType == c && data_->scores[i].gameRank == r) idx.push_back(i);
  std::stable_sort(idx.begin(), idx.end(),
                   [this](std::size_t a, std::size_t b) { return data_->scores[a].score > data_->scores[b].score; });
  return idx;
}

std::vector<ScoreRankData> PlayerSaveStore::GetScores(PlayerCharacter c, GameRank r) const {
  std::vector<ScoreRankData> out;
  if (!data_) return out;
  for (const auto& s : data_->scores)
    if (s.planeType == I(c) && s.gameRank == I(r)) out.push_back(s);
  return out;
}

std::vector<ScoreRankData> PlayerSaveStore::GetSortedScores(PlayerCharacter c, GameRank r) const {
  std::vector<ScoreRankData> out;
  // With no record the index list is empty, so data_ is not dereferenced.
  for (std::size_t i : SortedScoreIndices(I(c), I(r))) out.push_back(data_->scores[i]);
  return out;
}

std::int64_t PlayerSaveStore::GetHighScore(PlayerCharacter c, GameRank r) const {
  std::int64_t best = 0;
  bool any = false;
  if (data_)
    for (const auto& s : data_->scores)
      if (s.planeType == I(c) && s.gameRank == I(r)) {
        // The first match replaces the initial 0 outright, so a table holding only negative scores
        // would report its best one; 0 is the answer for an empty table.
        best = any ? std::max(best, s.score) : s.score;
        any = true;
      }
  return best;
}

std::int32_t PlayerSaveStore::GetScoreRankPosition() const {
  const auto sorted = GetSortedScores(PlayerStatus::character, GameContext::gameRank);
  if (sorted.empty()) return 1;
  const std::int64_t score = PlayerStatus::score;
  // Ties rank above the running score. Against 900, 700, 700, 400 a score of 700 has three at
  // least as high and takes place 4.
  const auto atLeast = std::count_if(sorted.begin(), sorted.end(), [score](const auto& s) { return s.score >= score; });
  const bool someLower = static_cast<std::size_t>(atLeast) < sorted.size();
  if (someLower) return static_cast<std::int32_t>(atLeast) + 1;
  // Here no stored score is lower, so the run can only go last: place 5 after four entries, or -1
  // once the table holds ten.
  return sorted.size() < kScoresPerTable ? static_cast<std::int32_t>(sorted.size()) + 1 : -1;
}

// A score of 0 is refused even though an empty table would give it place 1.
bool PlayerSaveStore::CanEnterScoreRanking() const { return PlayerStatus::score > 0 && GetScoreRankPosition() != -1; }

ScoreRankData PlayerSaveStore::CreateScoreEntryFromRun(std::string name) const {
  ScoreRankData entry;
  entry.planeType = I(PlayerStatus::character);
  entry.gameRank = I(GameContext::gameRank);
  entry.playerName = std::move(name);
  entry.score = PlayerStatus::score;
  entry.timestamp = StgUtil::GetUnixTimeNow();
  entry.lastStageID = currentStageId_;
  entry.allClear = PlayerStatus::AreAllStagesCleared();
  return entry;
}

// Returns the entry whether or not it was stored, so the return value does not tell if it made the
// table.
ScoreRankData PlayerSaveStore::AddScoreEntry(std::string name) {
  ScoreRankData entry = CreateScoreEntryFromRun(std::move(name));
  if (!data_) data_.emplace();
  dirty_ = true;
  const auto sorted = SortedScoreIndices(entry.planeType, entry.gameRank);
  if (sorted.size() < kScoresPerTable) {
    data_->scores.push_back(entry);
    return entry;
  }
  // Runs from highest to lowest and acts on the first row below the new score. If the lowest of
  // ten is 400, a new 400 changes nothing, while 500 removes that lowest row.
  for (std::size_t i : sorted) {
    if (data_->scores[i].score < entry.score) {
      // The new entry pushes the lowest of the table out.
      data_->scores.erase(data_->scores.begin() + static_cast<std::ptrdiff_t>(sorted.back()));
      data_->scores.push_back(entry);
      // The erase shifts later rows, so the remaining indices in sorted are stale and the loop
      // must stop here.
      break;
    }
  }
  return entry;
}

// ---- Extra stage and auto-bomb ----

void PlayerSaveStore::UnlockExtraStage(PlayerCharacter c) {
  if (!data_) data_.emplace();
  auto& list = data_->unlockedStageExPlanes;
  // Keeps one entry per character, and a repeated unlock does not mark the record dirty.
  if (std::find(list.begin(), list.end(), I(c)) != list.end()) return;
  list.push_back(I(c));
  dirty_ = true;
}

bool PlayerSaveStore::IsAnyExtraStageUnlocked() const { return data_ && !data_->unlockedStageExPlanes.empty(); }

void PlayerSaveStore::SetAutoSpell(bool on) {
  if (!data_) data_.emplace();
  if (data_->autoSpell == on) return;
  data_->autoSpell = on;
  dirty_ = true;
}

// The stored choice has no effect until any character has unlocked the Extra stage; SetAutoSpell
// accepts it before then.
bool PlayerSaveStore::IsAutoSpellEnabled() const { return data_ && data_->autoSpell && IsAnyExtraStageUnlocked(); }

}  // namespace qv
