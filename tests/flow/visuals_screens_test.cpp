// Stage 1 over its background, drawn by OpenGL at 1080 x 1920 with the HUD:
// the waves, a bomb's darkening, a boss's entry and a spell card's start,
// each picture a test of its own over a fresh field. The background must
// stay dark and quiet so bullets read over it. The pictures go to
// $QV_UI_SHOTS (else the temporary folder) for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/my_spell.h"
#include "barrage/stage_data.h"
#include "effects/effect_kinds.h"
#include "effects/spell_card_anims.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "flow/play_hooks.h"
#include "presentation/background_masks.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "presentation/hud.h"
#include "presentation/magic_circle.h"
#include "presentation/ui_root_builder.h"
#include "stage_test_support.h"
#include "stg/game_context_published.h"
#include "stg/player_status.h"
#include "stg/stg_materials.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

float Luma(const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Luminance of the field's pixels (the camera viewport), sorted.
std::vector<float> FieldLuma(const eng::Texture& shot, const eng::Rect& v) {
  std::vector<float> out;
  const int x0 = int(v.x * shot.Width()), x1 = int((v.x + v.width) * shot.Width());
  const int y0 = int(v.y * shot.Height()), y1 = int((v.y + v.height) * shot.Height());
  for (int y = y0 + 4; y < y1 - 4; y += 3)
    for (int x = x0 + 4; x < x1 - 4; x += 3) out.push_back(Luma(shot.GetPixel(x, y)));
  std::sort(out.begin(), out.end());
  return out;
}

eng::GameObject* Instantiate(const char* path, eng::Vec3 at, eng::Transform* parent = nullptr) {
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(path);
  EXPECT_TRUE(tpl) << path;
  if (!tpl) return nullptr;
  eng::GameObject* go = tpl->Instantiate(parent);
  go->GetTransform()->SetLocalPosition(at);
  return go;
}

// The field's camera over stage 1's background scene, the HUD, the stage
// clock and the factories; Velda's plane stands in the field.
class VisualsScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& gl = eng::testing::GlTestWindow::Get(1080, 1920);
    if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
    testing::ResetRunState();
    UIMgr::ResetTypeForTesting();
    UISound::sink = [](std::string_view) {};
    hookBefore_ = BombVisuals::showSpellMask;
    rig_ = std::make_unique<StageRig>();
    rig_->engine.Platform().SetScreenSize(1080, 1920);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    RegisterGameTypes();
    StgMaterials::InstallRenderData();
    factories_ = std::make_unique<FactorySet>();
    factories_->LoadNow();
    factories_->Publish();
    PlayField::AddHolders(rig_->stage);
    eng::GameObject* camGo = eng::GameObject::Create("FieldCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    cam_ = camGo->AddComponent<eng::Camera>();
    cam_->SetMain(true);
    cam_->SetOrthographic(true);
    cam_->SetOrthographicSize(224.0f);
    cam_->SetBackgroundColor({0.05f, 0.05f, 0.09f, 1.0f});
    ui_ = BuildUIRoot();
    PlaySceneBackground::Build(cam_);
    ui_.manager->ShowPanel<Panel_PlayUI>();
    eng::SceneManager::LoadScene("BG_St01", eng::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_NE(GameContext::backgroundScript.Get(), nullptr);
    rig_->StartStage(1, 7919);
    GameContext::backgroundScript->StartBackground(0);
    BackgroundMask::GetInstance()->FadeOut(0.5f);
    eng::GameObject* plane = eng::GameObject::Create("plane");
    plane->GetTransform()->SetPosition({0, -160, 0});
    auto* planeSprite = plane->AddComponent<eng::SpriteRenderer>();
    planeSprite->SetSprite(eng::SpriteRef("Sprites/Player/planes", "velda_idle_0").Get());
    planeSprite->SetSortingLayerName("player");
  }

  void TearDown() override {
    BombVisuals::showSpellMask = hookBefore_;
    if (rig_) eng::Renderer::Instance().SetBackend(nullptr);
    factories_.reset();
    rig_.reset();
    UIMgr::ResetTypeForTesting();
    testing::ResetRunState();
  }

  // Runs n frames; only every few and the last are drawn, as nothing but
  // the last is looked at.
  void Frames(int n) {
    constexpr int kDrawEvery = 8;
    for (int i = 0; i < n; ++i) {
      eng::Renderer::Instance().SetFrameDrawing(i == n - 1 || i % kDrawEvery == 0);
      rig_->engine.Frames(1);
    }
    eng::Renderer::Instance().SetFrameDrawing(true);
  }

  // The screen now, saved under `name`; null when there are no pixels.
  std::shared_ptr<eng::Texture> Shot(const char* name) {
    auto shot = ReadScreen();
    EXPECT_TRUE(shot);
    if (shot) {
      EXPECT_TRUE(shot->SavePng(ShotPath(name)));
    }
    return shot;
  }

  // The field's luminance over the background with the plane and nothing
  // else, once its mask has faded; the picture is kept under `name` if given.
  std::vector<float> Background(const char* name = nullptr) {
    Frames(90);
    auto shot = name ? Shot(name) : ReadScreen();
    EXPECT_TRUE(shot);
    return shot ? FieldLuma(*shot, cam_->GetRect()) : std::vector<float>{};
  }

  std::unique_ptr<StageRig> rig_;
  std::unique_ptr<FactorySet> factories_;
  UIRoot ui_;
  eng::Camera* cam_ = nullptr;
  decltype(BombVisuals::showSpellMask) hookBefore_ = nullptr;
};

TEST_F(VisualsScreens, TheBackgroundShowsDarkAndQuiet) {
  const std::vector<float> bg = Background("qv_vis_background.png");
  ASSERT_FALSE(bg.empty());
  const float median = bg[bg.size() / 2], p99 = bg[bg.size() * 99 / 100], p1 = bg[bg.size() / 100];
  EXPECT_GT(median, 0.01f) << "the background scene shows";
  EXPECT_LT(p99, 0.25f) << "dark";
  EXPECT_LT(p99 - p1, 0.2f) << "low contrast";
}

TEST_F(VisualsScreens, TheWavesBulletsReadOverTheBackground) {
  const std::vector<float> bg = Background();
  ASSERT_FALSE(bg.empty());
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData01_N");
  ASSERT_TRUE(data);
  GameController::StartStageEmitters(*data, 0);
  PlayerStatus::starPoint = 1800;
  PlayerStatus::starPointType = StarShardColor::Blue;
  ui_.hud->RefreshHUD();
  Frames(560);
  auto waves = Shot("qv_vis_waves.png");
  ASSERT_TRUE(waves);
  // The brightest pixels are far above the background's.
  const std::vector<float> lit = FieldLuma(*waves, cam_->GetRect());
  EXPECT_GT(lit[lit.size() * 999 / 1000], bg[bg.size() * 99 / 100] + 0.4f);
}

// Velda's orb: its cast, the darkening while it flies, its burst.
TEST_F(VisualsScreens, VeldasOrbDarkensTheBackgroundWhileItFliesThenBursts) {
  const std::vector<float> bg = Background();
  ASSERT_FALSE(bg.empty());
  const float median = bg[bg.size() / 2];
  InstallPlayHooks();
  auto* orb = dynamic_cast<MySpell_Velda_YingYangYu*>(factories_->bulletFactory.SpawnPlayerBullet(
      eng::Resources::Load<eng::ObjectTemplate>("Player/Velda/Velda_YingYangYu")));
  ASSERT_NE(orb, nullptr);
  orb->Launch({0.0f, -150.0f}, -90.0f, false);
  orb->Spawn();
  Frames(45);
  auto bomb = Shot("qv_vis_bomb.png");
  ASSERT_TRUE(bomb);
  const std::vector<float> dim = FieldLuma(*bomb, cam_->GetRect());
  EXPECT_LT(dim[dim.size() / 2], median * 0.8f) << "the bomb darkens the background";
  Frames(260 - 45 + 4);
  EXPECT_TRUE(Shot("qv_vis_orb_burst.png"));
}

// The boss's entry, then the boss with its circle, fire and spell card start.
TEST_F(VisualsScreens, ABossEntersThenStartsASpellCardWhoseCutInHidesItself) {
  Background();
  auto* entry = factories_->effectFactory.SpawnEffect<BossSpawnEffect>(
      eng::Resources::Load<eng::ObjectTemplate>("Effect/eff_boss_spawn"), true);
  ASSERT_NE(entry, nullptr);
  entry->GetTransform()->SetPosition({0.0f, 120.0f, 0.0f});
  entry->Spawn();
  Frames(75);
  EXPECT_TRUE(Shot("qv_vis_boss_entry.png"));

  // Oyla's own body template, with the circles and fire it wears.
  eng::GameObject* boss = Instantiate("Prefabs/Boss/Boss_Oyla", {0, 120, 0});
  ASSERT_NE(boss, nullptr);
  auto* bossBody = boss->GetComponent<BaseObject>();
  ASSERT_NE(bossBody, nullptr);
  BossVisuals::ShowMagicCircle(bossBody);
  BossVisuals::SetBackFire(bossBody, true);
  BossVisuals::SetSpellCircle(bossBody, true);
  eng::GameObject* scBg = Instantiate("Prefabs/Effect/SpellCard/eff_sc_bg", {0, 0, 0});
  eng::GameObject* cutIn = Instantiate("Prefabs/Effect/SpellCard/eff_sc_start_oyla", {0, 0, 0});
  ASSERT_TRUE(scBg && cutIn);
  scBg->GetComponent<SpellCardBgAnim>()->Show();
  cutIn->GetComponent<SpellCardStartAnim>()->Play();
  Frames(40);
  EXPECT_TRUE(Shot("qv_vis_spell_card.png"));
  EXPECT_TRUE(cutIn->ActiveSelf());
  Frames(90);
  EXPECT_FALSE(cutIn->ActiveSelf()) << "the cut-in hides itself";
}

}  // namespace
}  // namespace qv
