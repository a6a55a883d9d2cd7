/*
 * Connects game data profiles to the resource system: Describe functions pair field names with
 * members, the locators turn a stage and character into resource paths, and RegisterProfileTypes
 * makes the types known to the loader. Dialog lookups first build an optional name, where an empty
 * result means that the stage has no such dialog, and then pass it to LoadDialog. Boss life
 * profiles get an extra check on their time limits before they are accepted.
 */
#include "data/profiles.h"

#include "data/resource_cache.h"

namespace qv {

void DialogEventData::Describe(eng::FieldList<DialogEventData>& f) {
  f.Add("enable", &DialogEventData::enable)
      .Add("eventType", &DialogEventData::eventType)
      .Add("eventTriggerType", &DialogEventData::eventTriggerType);
}
void DialogData::Describe(eng::FieldList<DialogData>& f) {
  f.Add("characterName", &DialogData::characterName)
      .Add("characterFace", &DialogData::characterFace)
      .Add("faceOffset", &DialogData::faceOffset)
      .Add("content", &DialogData::content)
      .Add("maxWaitFrameTime", &DialogData::maxWaitFrameTime)
      .Add("eventData", &DialogData::eventData);
}
void DialogProfile::Describe(eng::FieldList<DialogProfile>& f) {
  f.Add("characterTemplates", &DialogProfile::characterTemplates).Add("dialogDatas", &DialogProfile::dialogDatas);
}
void EDContent::Describe(eng::FieldList<EDContent>& f) {
  f.Add("name", &EDContent::name).Add("text", &EDContent::text);
}
void EDData::Describe(eng::FieldList<EDData>& f) { f.Add("image", &EDData::image).Add("contents", &EDData::contents); }
void EDProfile::Describe(eng::FieldList<EDProfile>& f) { f.Add("edDatas", &EDProfile::edDatas); }
void BGMProfile::Describe(eng::FieldList<BGMProfile>& f) {
  f.Add("timeType", &BGMProfile::timeType)
      .Add("startTime", &BGMProfile::startTime)
      .Add("endTime", &BGMProfile::endTime)
      .Add("loop", &BGMProfile::loop)
      .Add("loopStartTime", &BGMProfile::loopStartTime)
      .Add("loopEndTime", &BGMProfile::loopEndTime);
}
void BossBarrageHpInfo::Describe(eng::FieldList<BossBarrageHpInfo>& f) {
  f.Add("hp", &BossBarrageHpInfo::hp).Add("frameDuration", &BossBarrageHpInfo::frameDuration);
}
void BossLifeHpInfo::Describe(eng::FieldList<BossLifeHpInfo>& f) {
  f.Add("barrage1", &BossLifeHpInfo::barrage1).Add("barrage2", &BossLifeHpInfo::barrage2);
}
void BossLifeProfile::Describe(eng::FieldList<BossLifeProfile>& f) {
  f.Add("lifeHpInfos", &BossLifeProfile::lifeHpInfos);
}

// Returns the field path of the first bad limit, or an empty string when all pass. A negative
// duration is always bad; 0 is allowed only when hp is 0 or less. If the second entry's barrage1
// has hp 500 and duration 0, the result is "lifeHpInfos[1].barrage1.frameDuration".
std::string BossLifeProfile::BadTimeLimit() const {
  auto bad = [](const BossBarrageHpInfo& info) {
    return info.frameDuration < 0 || (info.hp > 0 && info.frameDuration < 1);
  };
  for (std::size_t i = 0; i < lifeHpInfos.size(); ++i) {
    const std::string at = "lifeHpInfos[" + std::to_string(i) + "].";
    // barrage1 is tested before barrage2, so when both are bad only barrage1 is reported.
    if (bad(lifeHpInfos[i].barrage1)) return at + "barrage1.frameDuration";
    if (bad(lifeHpInfos[i].barrage2)) return at + "barrage2.frameDuration";
  }
  return {};
}
void SceneRemapInfo::Describe(eng::FieldList<SceneRemapInfo>& f) {
  f.Add("srcSceneName", &SceneRemapInfo::srcSceneName).Add("destSceneName", &SceneRemapInfo::destSceneName);
}
void SceneRemapProfile::Describe(eng::FieldList<SceneRemapProfile>& f) {
  f.Add("remapInfoList", &SceneRemapProfile::remapInfoList);
}

namespace {

const char* CharacterName(PlayerCharacter c) {
  switch (c) {
    case PlayerCharacter::Velda: return "Velda";
    case PlayerCharacter::Taskel: return "Taskel";
    case PlayerCharacter::Pirell: return "Pirell";
    case PlayerCharacter::Wenla: return "Wenla";
  }
  // Reached only by a value outside the enumerators, such as one cast from a bad integer.
  // BossDialogName treats null as no dialog.
  return nullptr;
}

// Stage part of a dialog name and the stage's boss.
bool StageParts(std::int32_t stage, std::string& part, const char*& boss) {
  // Indexed by stage minus 1, so the list must hold one name for each stage that the range test
  // below lets through.
  static constexpr const char* kBosses[] = {"Oyla", "Mivo", "Talvin", "Fennix", "Zelpa", "Havil"};
  if (stage >= 1 && stage <= 6) {
    // The fixed leading zero gives two digits because this branch takes only 1 to 6.
    part = "0" + std::to_string(stage);
    boss = kBosses[stage - 1];
    return true;
  }
  // Stage 100 is the Extra stage and uses "Ex" where the others have a number.
  if (stage == 100) {
    part = "Ex";
    boss = "Odra";
    return true;
  }
  // Both outputs are left as they were, so callers must check the result before using them.
  return false;
}

std::optional<std::string> BossDialogName(std::int32_t stage, PlayerCharacter character, const char* suffix) {
  std::string part;
  const char* boss = nullptr;
  const char* who = CharacterName(character);
  // An unknown character or stage gives no name instead of one that points to a missing resource.
  if (!who || !StageParts(stage, part, boss)) return std::nullopt;
  // Stage 1 with Velda and "_Begin" gives "Dialog_St01_Velda_Oyla_Begin"; stage 100 with Wenla and
  // "_End" gives "Dialog_StEx_Wenla_Odra_End".
  return "Dialog_St" + part + "_" + who + "_" + boss + suffix;
}

}  // namespace

std::optional<std::string> DialogProfileLocator::GetBossBeginDialogName(std::int32_t stage, PlayerCharacter character) {
  return BossDialogName(stage, character, "_Begin");
}

std::optional<std::string> DialogProfileLocator::GetBossEndDialogName(std::int32_t stage, PlayerCharacter character) {
  // The last stage's boss has no dialog after the fight.
  if (stage == 6) return std::nullopt;
  return BossDialogName(stage, character, "_End");
}

// Only stage 5 has this dialog, and all characters share it, so the character is not used.
std::optional<std::string> DialogProfileLocator::GetMidBossBeginDialogName(std::int32_t stage, PlayerCharacter) {
  if (stage == 5) return std::string("Dialog_St05m_Mivo_Begin");
  return std::nullopt;
}

std::optional<std::string> DialogProfileLocator::GetMidBossEndDialogName(std::int32_t, PlayerCharacter) {
  return std::nullopt;
}

std::shared_ptr<DialogProfile> DialogProfileLocator::LoadDialog(const std::optional<std::string>& name,
                                                                bool cachedOnly) {
  // A missing name is an ordinary case and gives null without a lookup, so callers must accept
  // null.
  if (!name || name->empty()) return nullptr;
  const std::string path = GetResourcePath(*name);
  // StagePreloadPaths builds its paths with the same GetResourcePath, so a preloaded dialog is
  // looked up here under the same path.
  return cachedOnly ? ResourceCache::GetCached<DialogProfile>(path) : ResourceCache::GetOrLoad<DialogProfile>(path);
}

std::shared_ptr<DialogProfile> DialogProfileLocator::LoadBossBeginDialog(std::int32_t stage, PlayerCharacter character,
                                                                         bool cachedOnly) {
  return LoadDialog(GetBossBeginDialogName(stage, character), cachedOnly);
}

std::shared_ptr<DialogProfile> DialogProfileLocator::LoadMidBossBeginDialog(std::int32_t stage,
                                                                            PlayerCharacter character,
                                                                            bool cachedOnly) {
  return LoadDialog(GetMidBossBeginDialogName(stage, character), cachedOnly);
}

std::vector<std::string> DialogProfileLocator::StagePreloadPaths(std::int32_t stage, PlayerCharacter character) {
  std::vector<std::string> paths;
  // Collects only the names that exist. For a known character, stage 5 yields three paths, stage 6
  // only the opening dialog, stage 100 two, and stage 7 none.
  for (const auto& name : {GetBossBeginDialogName(stage, character), GetBossEndDialogName(stage, character),
                           GetMidBossBeginDialogName(stage, character), GetMidBossEndDialogName(stage, character)})
    if (name) paths.push_back(GetResourcePath(*name));
  return paths;
}

std::string EDProfileLocator::GetResourcePath(PlayerCharacter character) {
  switch (character) {
    case PlayerCharacter::Velda: return AddFolderPrefix("ED_Velda");
    case PlayerCharacter::Taskel: return AddFolderPrefix("ED_Taskel");
    case PlayerCharacter::Pirell: return AddFolderPrefix("ED_Pirell");
    case PlayerCharacter::Wenla: return AddFolderPrefix("ED_Wenla");
  }
  return AddFolderPrefix("");
}

void RegisterProfileTypes() {
  using eng::Resources;
  Resources::RegisterDataAsset<DialogProfile>("DialogProfile");
  Resources::RegisterDataAsset<EDProfile>("EDProfile");
  Resources::RegisterDataAsset<BGMProfile>("BGMProfile");
  // Read as a data asset, and a time limit below 1 step refuses the profile: an
  // attack with it would never time out.
  Resources::RegisterLoader<BossLifeProfile>(
      "BossLifeProfile", {".json"},
      [](const eng::ResourceSource& src, std::string& error) {
        // The profile is handed back only after both the field read and the limit check pass;
        // either failure returns null with the reason in error.
        auto profile = std::make_shared<BossLifeProfile>();
        try {
          eng::ReadFields(*src.json, *profile);
        } catch (const eng::FieldError& e) {
          // The loader reports failure through its result and the error text, so the exception is
          // turned into that form here.
          error = e.what();
          return std::shared_ptr<BossLifeProfile>();
        }
        if (const std::string at = profile->BadTimeLimit(); !at.empty()) {
          // The message starts with the field path, for example
          // "lifeHpInfos[0].barrage2.frameDuration: a time limit below 1 step", so the faulty
          // entry can be found in the data.
          error = at + ": a time limit below 1 step";
          return std::shared_ptr<BossLifeProfile>();
        }
        return profile;
      },
      eng::ResourceLoaderOptions{true});
  Resources::RegisterDataAsset<SceneRemapProfile>("SceneRemapProfile");
}

}  // namespace qv
