// The HUD over a running stage and the pause menu with its confirmation box,
// drawn by OpenGL at three window sizes: the field keeps its aspect, the
// score band sits under it and the menu shows over the dimmed field. The
// pictures go to $QV_UI_SHOTS (else the temporary folder) for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

// Green at 0.25 is the probe value: the pixel checks below use it to tell open field from the
// score band and from the dimmed field.
const eng::Color kFieldClear{0.02f, 0.25f, 0.3f, 1.0f};

// Makes a sprite of one solid colour. Channels are cut to whole bytes, so 0.3 * 255 = 76.5 becomes
// 76, and alpha is 255 whatever the colour says.
std::shared_ptr<eng::Sprite> Square(const char* name, int size, const eng::Color& c) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<std::uint8_t>(c.r * 255);
    rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    rgba[i + 3] = 255;
  }
  return eng::Sprite::FromTexture(std::make_shared<eng::Texture>(name, size, size, std::move(rgba)));
}

// A stand-in stage: the play camera and a few sprites at the field's corners
// and centre, so a squashed field would show.
void MakeStage() {
  auto* camGo = eng::GameObject::Create("Main Camera");
  // Moved back along z so that the sprites at z = 0 lie in front of the camera.
  camGo->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetMain(true);
  cam->SetOrthographic(true);
  cam->SetBackgroundColor(kFieldClear);
  auto bullet = Square("bullet", 16, {1.0f, 0.3f, 0.4f, 1});
  // The field spans 384 by 448 units around the origin. A 16 unit square centred at 184, 216
  // reaches exactly to 192, 224, so even a slightly cropped field would cut the corner sprites.
  const eng::Vec3 places[] = {{-184, 216, 0}, {184, 216, 0}, {-184, -216, 0}, {184, -216, 0}, {0, 0, 0}};
  for (const eng::Vec3& p : places) {
    auto* go = eng::GameObject::Create("bullet");
    go->GetTransform()->SetPosition(p);
    go->AddComponent<eng::SpriteRenderer>()->SetSprite(bullet);
  }
  auto* plane = eng::GameObject::Create("plane");
  plane->GetTransform()->SetPosition({0, -160, 0});
  plane->GetTransform()->SetLocalScale({2, 3, 1});
  plane->AddComponent<eng::SpriteRenderer>()->SetSprite(Square("plane", 16, {0.9f, 0.9f, 1.0f, 1}));
}

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

// The parameter is the window's width and height in pixels.
class UIScreensTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(UIScreensTest, HudOverAStageAndThePauseMenuWithItsBox) {
  const auto [w, h] = GetParam();
  // 1920 on both sides is large enough for each tested size, portrait or landscape.
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  // A machine without a suitable context skips the test instead of failing it.
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  testing::ResetRunState();
  UIMgr::ResetTypeForTesting();
  TimeController::ResetTypeForTesting();
  UISound::sink = [](std::string_view) {};
  {
    eng::EngineTestScope engine;
    // Set before the stage and UI are built, so both are laid out for this window size.
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    MakeStage();
    UIRoot ui = BuildUIRoot();
    // Values away from the reset defaults, so the picture shows partly filled counters and long
    // numbers.
    GameContext::gameRank = GameRank::Hard;
    GameContext::autoPreDeadSpell = true;
    PlayerStatus::score = 12'345'670;
    PlayerStatus::continuePlay = 1;
    PlayerStatus::lifeCount = 2;
    PlayerStatus::lifeFragmentCount = 3;
    PlayerStatus::spellcardCount = 3;
    PlayerStatus::spellcardFragmentCount = 1;
    PlayerStatus::borderMax = 5;
    PlayerStatus::borderCount = 2;
    PlayerStatus::power = 325;
    PlayerStatus::maxItemScore = 123'450;
    PlayerStatus::graze = 4'321;
    HudLinks::highScore = [](PlayerCharacter, GameRank) -> std::int64_t { return 50'000'000; };
    GameContext::isRecordingReplay = true;
    ui.manager->ShowPanel<Panel_PlayUI>();
    // 150 frames are 2.5 s.
    engine.Frames(150);  // past the intro

    // Keeps the pictures of the three window sizes from overwriting each other.
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    auto hudShot = ReadScreen();
    ASSERT_TRUE(hudShot);
    EXPECT_TRUE(hudShot->SavePng(ShotPath("qv_hud_" + tag + ".png")));

    // The field: the camera's viewport keeps 384:448 and shows its clear colour.
    const eng::Rect v = eng::Camera::GetMain()->GetRect();
    // The viewport is a fraction of the window, so it is multiplied by w and h to compare pixels.
    // A field 1080 pixels wide has to be 1260 high.
    EXPECT_NEAR(v.width * w / (v.height * h), 384.0f / 448.0f, 2e-3f);
    // Three quarters up is y = 112 in field units, clear of the centre sprite at 0 and the plane
    // at -160.
    const eng::Color mid = hudShot->GetPixel(int((v.x + v.width * 0.5f) * w), int((v.y + v.height * 0.75f) * h));
    EXPECT_NEAR(mid.g, kFieldClear.g, 0.05f) << "field clear colour";
    // 8 units from the left and 440 from the bottom is the point -184, 216, the centre of the top
    // left sprite.
    const eng::Color bulletTL =
        hudShot->GetPixel(int((v.x + v.width * (8.0f / 384.0f)) * w), int((v.y + v.height * (440.0f / 448.0f)) * h));
    EXPECT_GT(bulletTL.r, 0.8f) << "a sprite in the field's corner is inside the picture";
    // Samples 5% of the field's height below its lower edge. Uncovered field colour would read
    // 0.25 and fail.
    const eng::Color band = hudShot->GetPixel(int(w * 0.5f), int((v.y - v.height * 0.05f) * h));
    EXPECT_LT(band.g, 0.2f) << "the score band right under the field";

    ui.hud->OpenPauseMenu(true, true);
    engine.Frames(60);
    // Invokes the button's handler directly, without input. Restart has to open the confirmation
    // box first.
    ui.hud->pauseMenu->FindButton("btn_restart")->GetButton()->onClick.Invoke();
    engine.Frames(30);
    EXPECT_TRUE(ui.hud->pauseMenu->confirmMenu->IsOpen());
    auto menuShot = ReadScreen();
    ASSERT_TRUE(menuShot);
    EXPECT_TRUE(menuShot->SavePng(ShotPath("qv_pause_" + tag + ".png")));
    // Near the bottom at y = -215 and x = 0, between the corner sprites and below the plane, so
    // just the field and what dims it are measured.
    const eng::Color dimmed = menuShot->GetPixel(int((v.x + v.width * 0.5f) * w), int((v.y + v.height * 0.02f) * h));
    // The limit is 0.25 * 0.7 = 0.175.
    EXPECT_LT(dimmed.g, kFieldClear.g * 0.7f) << "the field is dimmed under the menu";
    // The GL backend is released while the engine scope is still alive.
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  // Runs after the inner block has destroyed the UI and engine, so the next window size starts
  // from fresh singletons.
  UIMgr::ResetTypeForTesting();
  TimeController::ResetTypeForTesting();
  testing::ResetRunState();
}

// Two portrait sizes of the same shape and one landscape size, where the field cannot fill the
// width.
INSTANTIATE_TEST_SUITE_P(Windows, UIScreensTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in these names,
                           // hence "1080x1920" with a plain x.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
