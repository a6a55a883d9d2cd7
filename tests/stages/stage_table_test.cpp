#include "stages/stage_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "actors/actors_registration.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_registration.h"
#include "barrage/stage_data.h"
#include "core/core_components.h"
#include "effects/effects_registration.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/presentation_registration.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_published.h"
#include "stg/stg_registration.h"
#include "tests/presentation/background_rig.h"

namespace qv {
namespace {

TEST(StageTable, StageDataPathsByDifficultyAndStage) {
  struct Case {
    GameRank rank;
    int stage;
    const char* path;  // null: none
  };
  const Case cases[] = {
      {GameRank::Easy, 1, "_StageDatas/StageData01_E"},
      {GameRank::Normal, 6, "_StageDatas/StageData06_N"},
      {GameRank::Hard, 2, "_StageDatas/StageData02_H"},
      {GameRank::Lunatic, 3, "_StageDatas/StageData03_L"},
      {GameRank::Extra, 100, "_StageDatas/StageDataEx"},
      {GameRank::Extra, 1, nullptr},
      {GameRank::Normal, 100, nullptr},
      {GameRank::Normal, 7, nullptr},
      {GameRank::Normal, 0, nullptr},
      {static_cast<GameRank>(4), 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.rank) << " " << c.stage);
    auto p = StageTable::DataPath(c.rank, c.stage);
    if (c.path)
      EXPECT_EQ(p.value_or("none"), c.path);
    else
      EXPECT_FALSE(p.has_value()) << *p;
  }
  std::set<std::int32_t> ids;
  for (const StageRow& row : StageTable::Rows()) EXPECT_TRUE(ids.insert(row.id).second) << "stage " << row.id;
  for (std::int32_t id = StageIds::First; id <= StageIds::Last; ++id) EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_TRUE(ids.count(StageIds::Extra));
}

// Each row's scene is built by that stage's builder: its root takes the
// scene's name and carries the stage's own script, published as the running
// background.
TEST(StageTable, EachRowsSceneBuildsWithItsStagesScript) {
  for (const StageRow& row : StageTable::Rows()) {
    const std::string scene(row.backgroundScene);
    SCOPED_TRACE(scene);
    eng::EngineTestScope engine;
    RegisterBackgroundTypes();
    StageTable::RegisterAll();
    BackgroundRig rig(384.0f, 448.0f);
    ASSERT_TRUE(eng::SceneManager::HasBuilder(scene));
    eng::SceneManager::LoadScene(scene, eng::LoadSceneMode::Additive);
    engine.Frames(2);
    BgCtrlBase* script = GameContext::backgroundScript.Get();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetGameObject()->GetName(), scene);
    // "BG_St04" carries "BgCtrl_St04".
    EXPECT_EQ(eng::ComponentTypes::NameOf(script), "BgCtrl_" + scene.substr(3));
  }
}

// The boss's music, read from an inactive copy of its template.
std::string BossMusic(const TemplatePath& path) {
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
  if (!tpl) return "(no template)";
  eng::GameObject* holder = eng::GameObject::Create("probe");
  holder->SetActive(false);
  eng::GameObject* copy = tpl->Instantiate(holder->GetTransform());
  auto* boss = copy ? copy->GetComponent<BossCommonBase>() : nullptr;
  std::string name = boss ? boss->m_BGMName : "(no boss)";
  eng::DestroyImmediate(holder);
  return name;
}

// A misspelt music name plays silence without a word, so every row names
// its stage and boss music, and each has its rendered track and loop profile.
TEST(StageTable, EveryMusicItNamesHasATrackAndAProfile) {
  eng::EngineTestScope engine;
  for (const StageRow& row : StageTable::Rows()) {
    SCOPED_TRACE(row.id);
    EXPECT_FALSE(row.stageMusic.empty());
    EXPECT_FALSE(row.bossMusic.empty());
    for (std::string_view name : {row.stageMusic, row.bossMusic}) {
      if (name.empty()) continue;
      EXPECT_TRUE(std::filesystem::exists(eng::Resources::Root() / (SoundMgr::GetMusicPath(name) + ".ogg"))) << name;
      EXPECT_TRUE(
          std::filesystem::exists(eng::Resources::Root() / "_Configs/_BGMProfiles" / (std::string(name) + ".json")))
          << name;
    }
  }
}

// The table and the stage data it points at never drift apart.
TEST(StageTable, TheStageDataThatExistsNamesTheSceneAndMusicOfItsRow) {
  eng::EngineTestScope engine;
  eng::ObjectTemplate::Install();
  // Every type a boss template carries.
  RegisterCoreComponentTypes();
  RegisterStgTypes();
  RegisterEffectsTypes();
  RegisterBarrageTypes();
  RegisterActorsTypes();
  RegisterPresentationTypes();
  StageTable::RegisterAll();
  int found = 0;
  for (const StageRow& row : StageTable::Rows()) {
    for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic, GameRank::Extra}) {
      const auto path = StageTable::DataPath(rank, row.id);
      // Stages still to be made name data that is not there yet.
      if (!path || !std::filesystem::exists(eng::Resources::Root() / (*path + ".json"))) continue;
      SCOPED_TRACE(*path);
      auto data = eng::Resources::Load<StageData>(*path);
      ASSERT_TRUE(data);
      ++found;
      EXPECT_EQ(data->bgSceneName, row.backgroundScene);
      EXPECT_EQ(data->bgmName, row.stageMusic);
      if (data->finalBoss.IsSet()) {
        EXPECT_EQ(BossMusic(data->finalBoss.templatePath), row.bossMusic);
      }
    }
  }
  EXPECT_GE(found, 4) << "stage 1 has data at every main difficulty";
}

}  // namespace
}  // namespace qv
