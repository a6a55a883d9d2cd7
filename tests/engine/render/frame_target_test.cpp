// The frame drawn at a size of its own and scaled over the window: what the
// cameras, the UI and the pointer see, which passes run, and the picture.

#include "engine/render/frame_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "tests/engine/gl_test_support.h"

namespace {

using eng::Color;
using eng::FrameTarget;
using eng::PixelSize;
using eng::Renderer;

std::shared_ptr<eng::Texture> Solid(int w, int h, Color c) {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = std::uint8_t(c.r * 255);
    px[i + 1] = std::uint8_t(c.g * 255);
    px[i + 2] = std::uint8_t(c.b * 255);
    px[i + 3] = 255;
  }
  return std::make_shared<eng::Texture>("solid", w, h, std::move(px));
}

// A camera that sees 96 x 64 world units, and a white square on its left half.
void BuildScene(float viewHeight) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetMain(true);
  cam->SetOrthographicSize(viewHeight * 0.5f);
  cam->SetBackgroundColor(Color(0, 0, 0.5f, 1));
  auto sprite = std::make_shared<eng::Sprite>("square", Solid(4, 4, Color::White()), eng::Rect{0, 0, 4, 4},
                                              eng::Vec2(0.5f, 0.5f), 4.0f / 32.0f);
  auto* go = eng::GameObject::Create("square");
  go->GetTransform()->SetPosition({-24, 0, 0});
  go->AddComponent<eng::SpriteRenderer>()->SetSprite(sprite);
}

struct FrameTargetNull : ::testing::Test {
  eng::EngineTestScope engine;
  eng::NullBackend* null = nullptr;
  void SetUp() override {
    auto b = std::make_unique<eng::NullBackend>();
    null = b.get();
    Renderer::Instance().SetBackend(std::move(b));
    BuildScene(960);
  }
  void TearDown() override { Renderer::Instance().SetBackend(nullptr); }
  std::vector<std::string> Targets() const {
    std::vector<std::string> out;
    for (const auto& d : null->Draws()) out.push_back(d.camera + "->" + (d.target.empty() ? "screen" : d.target));
    return out;
  }
};

TEST_F(FrameTargetNull, WithNoSizeOrTheWindowsOwnTheFrameDrawsStraightToTheWindow) {
  for (PixelSize size : {PixelSize{}, PixelSize{540, 960}}) {
    FrameTarget::SetSize(size.width, size.height);
    engine.Frame();
    EXPECT_EQ(Targets(), (std::vector<std::string>{"Main Camera->screen"}));
    EXPECT_EQ(null->Passes(), (std::vector<std::string>{"Main Camera"}));
    EXPECT_EQ(eng::Application::ScreenWidth(), 540);
    EXPECT_EQ(Renderer::Instance().ScreenSize(), eng::Vec2(540, 960));
  }
}

TEST_F(FrameTargetNull, ASmallerSizeDrawsTheFrameOffscreenThenScalesItOverTheWindow) {
  FrameTarget::SetSize(270, 480);
  // The screen is the frame's size at once, before any frame draws.
  EXPECT_EQ(eng::Application::ScreenWidth(), 270);
  EXPECT_EQ(eng::Application::ScreenHeight(), 480);
  EXPECT_EQ(Renderer::Instance().ScreenSize(), eng::Vec2(270, 480));
  engine.Frame();
  EXPECT_EQ(Targets(), (std::vector<std::string>{"Main Camera->FrameRT", "FrameTarget->screen"}));
  ASSERT_EQ(null->Draws().size(), 2u);
  EXPECT_EQ(null->Draws()[1].texture, "FrameRT");
  EXPECT_EQ(null->Draws()[1].shader, "Sprites/Opaque");
  EXPECT_EQ(eng::Camera::GetMain()->PixelWidth(), 270);
  // Back to the full size: straight to the window again, the texture let go.
  FrameTarget::SetSize(0, 0);
  engine.Frame();
  EXPECT_EQ(Targets(), (std::vector<std::string>{"Main Camera->screen"}));
  EXPECT_EQ(Renderer::Instance().ScreenSize(), eng::Vec2(540, 960));
}

TEST_F(FrameTargetNull, PointerPositionsArriveInTheFramesPixels) {
  FrameTarget::SetSize(270, 480);
  engine.Frame();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 540;
  e.motion.y = 0;  // the window's top right
  eng::Engine::DispatchSdlEvent(e);
  engine.Frame();
  EXPECT_NEAR(eng::Input::MousePosition().x, 270.0f, 0.5f);
  EXPECT_NEAR(eng::Input::MousePosition().y, 480.0f, 1.5f);
}

// Through a real window: the half-size frame fills the whole window and
// shows the same picture as the full-size one, only softer.
TEST(FrameTargetGl, AHalfSizeFrameFillsTheWindowWithTheSamePicture) {
  eng::testing::EngineWindowScope window(96, 64);
  if (!window.Ok()) GTEST_SKIP() << window.Error();
  BuildScene(64);
  const auto dir = std::filesystem::temp_directory_path() / "frame_target_test";
  std::filesystem::create_directories(dir);
  auto shoot = [&](const char* name) {
    const std::string file = (dir / name).string();
    eng::Renderer::Instance().RequestScreenshot(file);
    eng::Engine::RunFrame();
    return eng::Texture::LoadPng(file);
  };
  eng::Engine::RunFrame();
  auto full = shoot("full.png");
  FrameTarget::SetSize(48, 32);
  auto half = shoot("half.png");
  ASSERT_TRUE(full && half);
  ASSERT_EQ(half->Width(), 96);
  ASSERT_EQ(half->Height(), 64);
  EXPECT_EQ(eng::Application::ScreenWidth(), 48);
  auto same = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  };
  // World x -48..48 over 96 pixels; the square spans -40..-8, away from its edges.
  for (auto [x, y] : {std::pair{12, 32}, {24, 20}, {70, 32}, {90, 60}, {2, 2}}) {
    EXPECT_TRUE(same(half->GetPixel(x, y), full->GetPixel(x, y))) << x << "," << y;
  }
  EXPECT_TRUE(same(half->GetPixel(24, 32), Color::White()));
  EXPECT_TRUE(same(half->GetPixel(70, 32), Color(0, 0, 0.5f)));
}

}  // namespace
