/*
 * Runs the preset UI animations on small objects and checks their start, middle and end states. A
 * test starts a preset, steps the engine by a number of frames, then reads scale, position or
 * alpha back from the object. Callbacks count completions, which separates a finished tween from
 * one still running. Frame counts follow from 60 frames to a second, and most checks leave a few
 * spare frames after the expected end.
 */
#include "windows/ui_tween_presets.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "windows/ui_manager.h"

namespace qv {
namespace {

eng::GameObject* UIObject(const char* name) { return eng::GameObject::CreateWithTransform<eng::RectTransform>(name); }

TEST(UITweenPresets, PopOutStaysActiveAndBounceOutRestoresItself) {
  eng::EngineTestScope engine;
  auto* pop = UIObject("pop");
  auto* group = pop->AddComponent<eng::CanvasGroup>();
  int done = 0;
  UITweenPresets::PopOutDefault(pop->GetTransform(), [&] { ++done; });
  engine.Frames(10);
  EXPECT_LT(pop->GetTransform()->GetLocalScale().x, 1.0f);
  engine.Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(pop->ActiveSelf());
  // The scale is back at 1 but the alpha stays 0, so the object is active yet invisible until
  // something raises the group's alpha again.
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  EXPECT_EQ(pop->GetTransform()->GetLocalScale(), eng::Vec3(1.0f));

  auto* bounce = UIObject("bounce");
  // Scale 2 and alpha 0.8 differ from the usual 1, so a preset that restored fixed defaults
  // instead of the saved values would fail the checks below.
  bounce->GetTransform()->SetLocalScale({2, 2, 1});
  auto* image = bounce->AddComponent<eng::Image>();
  image->SetColor({1, 1, 1, 0.8f});
  UITweenPresets::BounceOut(bounce->GetTransform(), image, [&] { ++done; });
  engine.Frames(15);
  EXPECT_LT(image->GetColor().a, 0.8f);
  engine.Frames(20);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(bounce->ActiveSelf());
  EXPECT_EQ(bounce->GetTransform()->GetLocalScale(), eng::Vec3(2, 2, 1));
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.8f);
}

TEST(UITweenPresets, PopInRunsOnRealTime) {
  eng::EngineTestScope engine;
  auto* go = UIObject("w");
  auto* image = go->AddComponent<eng::Image>();
  // With the time scale at 0, only a tween driven by real time can reach its end.
  eng::Time::SetTimeScale(0.0f);
  int done = 0;
  UITweenPresets::PopIn(go->GetTransform(), image, 0.5f, [&] { ++done; });
  // Read before any frame has run: PopIn applies its starting scale and alpha at once, so the
  // object never shows at full size first.
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(0.7f));
  EXPECT_EQ(image->GetColor().a, 0.0f);
  engine.Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(1.0f));
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
  // The time scale is global state, so it is put back for whatever runs next.
  eng::Time::SetTimeScale(1.0f);
}

TEST(UITweenPresets, SlidesCrossTheCanvasAndComeBackAfterTheCallback) {
  eng::EngineTestScope engine;
  UIManager::ResetTypeForTesting();
  eng::Renderer::Instance().SetScreenSize(400, 300);
  auto* go = UIObject("w");
  float xAtCallback = 0;
  // The position is sampled inside the callback because the preset moves the object back to 0 once
  // the callback has run.
  UITweenPresets::SlideOutToRight(go->GetTransform(), [&] { xAtCallback = go->GetTransform()->GetLocalPosition().x; });
  EXPECT_NE(UIManager::PeekInstance(), nullptr);  // made for its canvas size
  engine.Frames(25);
  EXPECT_FLOAT_EQ(xAtCallback, 400.0f);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition().x, 0.0f);

  // The distance is read from the manager's canvas, which SlideOutToRight has already brought into
  // being.
  const float height = UIManager::PeekInstance()->GetCanvasSize().y;
  UITweenPresets::SlideInFromBottom(go->GetTransform(), nullptr);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition().y, -height);
  engine.Frames(25);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition().y, 0.0f);
}

TEST(UITweenPresets, FlightIsStraightWithinAUnitAndAParabolaBeyond) {
  eng::EngineTestScope engine;
  auto* near = UIObject("near");
  auto* rect = static_cast<eng::RectTransform*>(near->GetTransform());
  near->AddComponent<eng::Image>();
  // The target is only 0.5 away in x, so the path is a straight line. Its slope is 100 / 0.5 = 200
  // at any moment, which lets the check ignore the exact progress.
  UITweenPresets::FlyToAnchoredPosEx(rect, {0.5f, 100}, eng::Ease::Linear, 0.0f, 1.0f, nullptr);
  engine.Frames(12 + 30);  // the scale-in, then half the flight
  EXPECT_NEAR(rect->GetAnchoredPosition().y / rect->GetAnchoredPosition().x, 200.0f, 10.0f);

  auto* far = UIObject("far");
  auto* farRect = static_cast<eng::RectTransform*>(far->GetTransform());
  far->AddComponent<eng::Image>();
  int done = 0;
  UITweenPresets::FlyToAnchoredPosEx(farRect, {100, 100}, eng::Ease::Linear, 0.0f, 1.0f, [&] { ++done; });
  engine.Frames(12 + 30);
  const eng::Vec2 mid = farRect->GetAnchoredPosition();
  // The path is y = x * x / 100: at x = 50 it gives y = 25, where a straight line would give 50.
  EXPECT_NEAR(mid.y, 100.0f * (mid.x / 100.0f) * (mid.x / 100.0f), 0.5f);  // leaves horizontally
  EXPECT_GT(mid.x, 40.0f);
  EXPECT_LT(mid.x, 60.0f);
  // 42 frames have run and the whole flight takes 12 + 60 = 72, so 40 more pass the end.
  engine.Frames(40);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(farRect->GetAnchoredPosition(), eng::Vec2(100, 100));
  // The flight ends faded and shrunk, and it doesn't restore alpha or scale as the pop and bounce
  // presets do.
  EXPECT_FLOAT_EQ(far->GetComponent<eng::Image>()->GetColor().a, 0.6f);
  EXPECT_NEAR(farRect->GetLocalScale().x, 0.8f, 1e-4f);
}

TEST(UITweenPresets, MissingTargetsAndImagesLogOneLine) {
  eng::EngineTestScope engine;
  eng::LogCapture log;
  int done = 0;
  // A null target gives an inactive tween and never calls back, which is why done is 1, not 2, at
  // the end.
  EXPECT_FALSE(UITweenPresets::PunchScale(nullptr, 2.0f, [&] { ++done; }).IsActive());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  auto* go = UIObject("plain");
  // A missing image costs only the fade and one warning. The move still runs to its end and calls
  // back.
  UITweenPresets::FlyAlongArc(go->GetTransform(), {100, 0, 0}, eng::Ease::Linear, [&] { ++done; });
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("has no image to fade"));
  engine.Frames(70);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->GetTransform()->GetLocalPosition(), eng::Vec3(100, 0, 0));
}

TEST(UITweenPresets, ArcPointsSwingBelowTheStart) {
  const auto pts = UITweenPresets::ArcPoints({0, 0, 3}, {100, 50, 0}, false);
  EXPECT_EQ(pts[0], eng::Vec3(0, 0, 3));
  EXPECT_EQ(pts[4], eng::Vec3(100, 50, 0));
  // 0.2 * 90 + 180 = 198 degrees, about 3.454 radians, which puts the point near (4.8, -40.7). The
  // 3.14 must match the constant used by ArcPoints, because EXPECT_FLOAT_EQ tolerates only a few
  // rounding steps.
  const float theta = (0.2f * 90.0f + 180.0f) / 360.0f * 2.0f * 3.14f;
  EXPECT_FLOAT_EQ(pts[1].x, 100.0f + 100.0f * std::cos(theta));
  EXPECT_FLOAT_EQ(pts[1].y, 100.0f * std::sin(theta) - 10.0f);
  // Inner points keep the start's z of 3, while the last point takes the end's z of 0.
  EXPECT_EQ(pts[2].z, 3.0f);
  const auto mirrored = UITweenPresets::ArcPoints({0, 0, 0}, {100, 50, 0}, true);
  EXPECT_GT(mirrored[1].x, 100.0f);  // about 342 degrees: to the right of the end
}

TEST(UITweenPresets, PunchScaleComesBack) {
  eng::EngineTestScope engine;
  auto* go = UIObject("w");
  go->GetTransform()->SetLocalScale(eng::Vec3(2));
  // The punch factor multiplies the current scale: 2 * 1.5 = 3 at the peak after 12 frames, then
  // back to 2 within 25.
  UITweenPresets::PunchScale(go->GetTransform(), 1.5f, nullptr);
  engine.Frames(12);
  EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 3.0f, 1e-3f);
  engine.Frames(13);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(2));
}

}  // namespace
}  // namespace qv
