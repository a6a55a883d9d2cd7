#pragma once
// The game's one determinism harness. A scenario is a barrage profile or a
// stage's data, a seed, scripted keys and a number of
// stage steps. Each scenario is recorded through the replay manager and
// played back with other hands on the controls; every step hashes every
// live play-field object and the generator's next values, and the two runs
// must agree step for step. New features add rows, not harnesses.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "stg/base_object.h"
#include "stg/game_types.h"
#include "stg/replay_data.h"

namespace qv {

class WholeRunRig;

struct DeterminismScenario {
  DeterminismScenario() = default;
  // The members up to `stageData` in their order; the rest keep their defaults.
  DeterminismScenario(std::string name, std::string profile, std::int32_t seed,
                      std::function<std::int32_t(int step)> keys, int steps, std::string stageData = "")
      : name(std::move(name)),
        profile(std::move(profile)),
        seed(seed),
        keys(std::move(keys)),
        steps(steps),
        stageData(std::move(stageData)) {}

  std::string name;
  std::string profile;  // barrage profile resource path
  std::int32_t seed = 0;
  // ReplayKey bits held on the virtual buttons during step i (0-based).
  std::function<std::int32_t(int step)> keys;
  int steps = 0;
  std::string stageData;  // instead of the profile: a stage's data, the stage emitters of all its profiles
  bool bosses = false;    // and the stage data's mid-boss and boss
  // Screen shake and the cosmetic effect kinds running over the field, with
  // a shake target on the field: gameplay must not see them.
  bool presentation = false;
  // The character's own plane instead of the stand-in.
  std::optional<PlayerCharacter> character;
  // The touch controls' road instead of the keys: the arrow bits slide the
  // pad 3 units a step, Z holds the virtual shot key.
  bool touchPad = false;
  // The test boss fights over the profile's field (its attacks play the
  // profile too), against the character's plane made from its template.
  bool bossFight = false;
  // With `bossFight`: its card plays one of these barrages, the character's.
  std::vector<std::string> cardProfiles;
  // With `bossFight`: instead of the test boss, a boss of the game's own made
  // by this (not yet initialised); the profile then plays no part.
  std::function<BaseObject*()> makeBoss;
  // Instead of a bare stage: the booted game runs from the title from this
  // stage (a fixture stage with `stageData`'s profiles) to the ending, saving
  // its replay in slot 1; playback starts that replay from the title. The
  // hashes are those of the stage's counted steps, `steps` of them.
  std::int32_t fromTitleStage = 0;
  // With `fromTitleStage`: the game's own stage data, bosses and dialogs. The
  // recording ends at the to-be-continued menu, whose replay saving puts the
  // replay in slot 1; playback ends at the replay's end menu. `steps` is then
  // only an upper bound.
  bool ownStage = false;
  // With `ownStage`: files (a path below the resource root, the text) in
  // place of the game's stage data or beside it, for a stretch of a stage
  // (WholeRunRig's `ownStageFiles`).
  std::map<std::string, std::string> ownStageFiles;
  // With `fromTitleStage`: a practice run from that stage, with its start
  // values and without score saving; playback takes them from the replay.
  bool practice = false;
  // With `fromTitleStage`: the run's difficulty (the Extra stage's is Extra).
  GameRank rank = GameRank::Normal;
  // With `fromTitleStage`: playback starts the way a player does, through
  // the title's Replay button, slot 1's row and the stage's row of the detail.
  bool throughReplayBrowser = false;
  // With `throughReplayBrowser`: the stage row chosen in the detail, when not
  // the first stage of the run.
  std::int32_t replayFromStage = 0;
  // With `fromTitleStage`: called once the recording is back at the title,
  // with the game still running (what the run unlocked can be tried there).
  std::function<void(WholeRunRig&)> backAtTitle;
  // Off, the frames are not drawn: only the game's state is looked at.
  bool drawFrames = true;
};

struct DeterminismRun {
  std::vector<std::uint64_t> hashes;  // one per counted step
  // The same without the ordinary (cosmetic) effects, which exist only when
  // presentation runs.
  std::vector<std::uint64_t> gameplayHashes;
  StageReplayData recorded;  // the stage's replay record
  int maxLiveObjects = 0;
  int hits = 0;
  int grazes = 0;
  int bombs = 0;                  // bombs cast (from the bomb counter)
  int shakeOffsets = 0;           // offsets handed to the harness's shake target
  float backgroundTravel = 0.0f;  // how far the stage background's camera flew
  float maxBombDim = 0.0f;        // darkest the bomb mask got
  int cosmeticEffects = 0;        // most cosmetic effects live at once (about)
  int bossVisualCalls = 0;        // circle, spell circle and fire switched on the boss
  // The run's state after its last counted step, and the step of the clear.
  std::int64_t score = 0;
  std::int32_t lives = 0, bombStock = 0, power = 0, graze = 0;
  std::int32_t clearFrame = -1;
  std::string clearBonusText;  // the clear note's bonus as shown
  bool toBeContinued = false;  // the to-be-continued menu opened
  bool endOfRun = false;       // after the clear, the pause menu opened without resume (the Extra stage's end)
  bool ending = false;         // the ending began to play
  // From the title: the name slot 1's replay was saved under, as read back.
  std::string savedReplayName;
  // From the title: each stage the run played and the state on its first
  // counted step, and (recorded runs) every stage's replay record.
  struct StageStart {
    std::int32_t stage = 0;
    std::int64_t score = 0;
    std::int32_t lives = 0, bombStock = 0, power = 0, graze = 0;
    bool operator==(const StageStart&) const = default;
  };
  std::vector<StageStart> stageStarts;
  std::vector<std::size_t> stageFirstHash;  // beside each stage start: the index of its first hash
  std::vector<StageReplayData> recordedStages;
};

inline void PrintTo(const DeterminismScenario& s, std::ostream* os) { *os << s.name; }
inline void PrintTo(const DeterminismRun::StageStart& s, std::ostream* os) {
  *os << "stage " << s.stage << ": score " << s.score << ", lives " << s.lives << ", bombs " << s.bombStock
      << ", power " << s.power << ", graze " << s.graze;
}

// Records the scenario live, or plays back `playback` with keys from
// `hands` (which must not matter).
DeterminismRun RunDeterminism(const DeterminismScenario& s, const StageReplayData* playback,
                              const std::function<std::int32_t(int)>& hands);

// The scenario table.
std::vector<DeterminismScenario> DeterminismScenarios();

// Index of the first differing step, or -1.
long FirstMismatch(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b);

}  // namespace qv
