#pragma once
// Dialog and ending records, and the small configuration profiles (music
// timing, boss hit points, scene remapping): authored data assets loaded by
// resource path. Lists start empty.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/game_types.h"

namespace qv {

enum class DialogEventType : std::int32_t { ShowBossName = 1, StopBGM = 2, PlayBossBGM = 3 };
enum class DialogEventTrigger : std::int32_t { OnSayStart = 1, OnSayEnd = 2 };

struct DialogEventData {
  bool enable = false;
  DialogEventType eventType = DialogEventType::ShowBossName;
  DialogEventTrigger eventTriggerType = DialogEventTrigger::OnSayStart;
  static void Describe(eng::FieldList<DialogEventData>& f);
};

struct DialogData {
  std::string characterName;
  std::string characterFace;
  eng::Vec2 faceOffset{0.0f, 0.0f};
  std::string content;
  // Above 0: the line moves on by itself that many steps after it is shown
  // in full; otherwise it waits for the player.
  std::int32_t maxWaitFrameTime = -1;
  std::vector<DialogEventData> eventData;
  static void Describe(eng::FieldList<DialogData>& f);

  bool WaitsForPlayer() const { return maxWaitFrameTime <= 0; }
};

struct DialogProfile {
  std::vector<eng::ResourceRef<eng::ObjectTemplate>> characterTemplates;
  std::vector<DialogData> dialogDatas;
  static void Describe(eng::FieldList<DialogProfile>& f);
};

struct EDContent {
  std::string name;
  std::string text;
  static void Describe(eng::FieldList<EDContent>& f);
};

struct EDData {
  eng::ResourceRef<eng::Texture> image;
  std::vector<EDContent> contents;
  static void Describe(eng::FieldList<EDData>& f);
};

struct EDProfile {
  std::vector<EDData> edDatas;
  static void Describe(eng::FieldList<EDProfile>& f);
};

enum class BGMTimeType : std::int32_t { Time = 0, TimeSamples = 1 };

// One music track's timing, in seconds or in samples: where the piece starts
// (also stage time 0), the end of its first pass, and the loop region.
struct BGMProfile {
  BGMTimeType timeType = BGMTimeType::Time;
  float startTime = -1.0f;
  float endTime = -1.0f;  // 0 or less: no end handling
  bool loop = false;
  float loopStartTime = -1.0f;  // negative counts as 0
  float loopEndTime = -1.0f;
  static void Describe(eng::FieldList<BGMProfile>& f);

  float LoopStart() const { return loopStartTime > 0.0f ? loopStartTime : 0.0f; }
  // Why a profile cannot be used, or empty when it can. A looping profile
  // whose loop end is not after its loop start would jump back every frame.
  std::string Problem() const;
  // The same, and no point past a clip of `samples` sample frames at
  // `frequency`.
  std::string ProblemWithClip(int samples, int frequency) const;
};

struct BossBarrageHpInfo {
  std::int32_t hp = 0;
  std::int32_t frameDuration = 0;
  static void Describe(eng::FieldList<BossBarrageHpInfo>& f);
  // A pair replaces the authored values only when both are above 0.
  bool Applies() const { return hp > 0 && frameDuration > 0; }
};

struct BossLifeHpInfo {
  BossBarrageHpInfo barrage1;
  BossBarrageHpInfo barrage2;
  static void Describe(eng::FieldList<BossLifeHpInfo>& f);
};

struct BossLifeProfile {
  std::vector<BossLifeHpInfo> lifeHpInfos;
  static void Describe(eng::FieldList<BossLifeProfile>& f);
  // The member path of the first slot that gives hit points with a time
  // limit below 1 step (or any negative limit), or empty. Such a profile is
  // refused when it loads.
  std::string BadTimeLimit() const;
};

struct SceneRemapInfo {
  std::string srcSceneName;
  std::string destSceneName;
  static void Describe(eng::FieldList<SceneRemapInfo>& f);
};

struct SceneRemapProfile {
  std::vector<SceneRemapInfo> remapInfoList;
  static void Describe(eng::FieldList<SceneRemapProfile>& f);
  static constexpr const char* kPath = "_Configs/scene_remap_profile";
};

// Dialog names by stage and character; the profiles come through the stage
// resource cache.
class DialogProfileLocator {
 public:
  static std::string GetResourcePath(const std::string& name) { return "_Dialogs/" + name; }
  static std::optional<std::string> GetBossBeginDialogName(std::int32_t stage, PlayerCharacter character);
  static std::optional<std::string> GetBossEndDialogName(std::int32_t stage, PlayerCharacter character);
  static std::optional<std::string> GetMidBossBeginDialogName(std::int32_t stage, PlayerCharacter character);
  static std::optional<std::string> GetMidBossEndDialogName(std::int32_t stage, PlayerCharacter character);
  static std::shared_ptr<DialogProfile> LoadBossBeginDialog(std::int32_t stage, PlayerCharacter character,
                                                            bool cachedOnly);
  static std::shared_ptr<DialogProfile> LoadMidBossBeginDialog(std::int32_t stage, PlayerCharacter character,
                                                               bool cachedOnly);
  static std::shared_ptr<DialogProfile> LoadDialog(const std::optional<std::string>& name, bool cachedOnly);
  // The four dialog paths a stage preloads for a character, absent names left out.
  static std::vector<std::string> StagePreloadPaths(std::int32_t stage, PlayerCharacter character);
};

// Ending paths by character.
class EDProfileLocator {
 public:
  static std::string AddFolderPrefix(const std::string& name) { return "_EDs/" + name; }
  static std::string GetResourcePath(PlayerCharacter character);
};

// Makes the records load by their "$type" names.
void RegisterProfileTypes();

}  // namespace qv
