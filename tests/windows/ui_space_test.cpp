/*
 * Checks conversions between world, screen and UI root coordinates as the pieces they depend on
 * appear one by one. UISpace takes its camera and root canvas from UIManager, so the single test
 * starts with no manager, then adds the manager, a camera and finally a canvas. At each stage it
 * pins down the fallback values before moving on, so the order of the blocks matters.
 */
#include "windows/ui_space.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_camera.h"
#include "windows/ui_manager.h"

namespace qv {
namespace {

TEST(UISpace, UICameraAndSizeComeFromTheWindowManagerWhenItExists) {
  eng::EngineTestScope engine;
  // The checks below expect a null camera, which needs a run with no manager left over from
  // another test.
  UIManager::ResetTypeForTesting();
  eng::Renderer::Instance().SetScreenSize(480, 640);
  EXPECT_EQ(UISpace::GetUIScreenSize(), eng::Vec2(480, 640));
  EXPECT_EQ(UISpace::GetUICamera(), nullptr);
  EXPECT_EQ(UISpace::WorldToUIScreenPoint({1, 2, 3}), eng::Vec3(0));

  auto* root = eng::GameObject::Create("UI Root");
  auto* manager = root->AddComponent<UIManager>();
  EXPECT_EQ(UISpace::GetUICamera(), nullptr);  // no UI camera marker yet
  auto* camGo = eng::GameObject::Create("UICamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  auto* marker = camGo->AddComponent<UICamera>();
  marker->m_CurrentCamera = cam;
  manager->uiCamera = marker;
  EXPECT_EQ(UISpace::GetUICamera(), cam);
  EXPECT_EQ(UISpace::WorldToUIScreenPoint({0, 0, 0}), cam->WorldToScreenPoint({0, 0, 0}));

  // No root canvas yet: points and lengths pass through, plane points are 0.
  EXPECT_EQ(UISpace::WorldToUIRootLocal({1, 2, 3}), eng::Vec3(1, 2, 3));
  EXPECT_EQ(UISpace::ScreenToUIWorldPoint({240, 320}), eng::Vec3(0));
  EXPECT_FLOAT_EQ(UISpace::UILengthToWorldLength(7.0f), 7.0f);
  EXPECT_FLOAT_EQ(UISpace::WorldLengthToUILength(7.0f, cam), 7.0f);

  // A world-space canvas at z = 20, scaled 2, seen by an orthographic camera.
  auto* canvasGo = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
  auto* canvas = canvasGo->AddComponent<eng::Canvas>();
  canvas->SetRenderMode(eng::RenderMode::WorldSpace);
  canvasGo->GetTransform()->SetPosition({0, 0, 20});
  canvasGo->GetTransform()->SetLocalScale({2, 2, 2});
  manager->rootCanvas = canvas;
  camGo->GetTransform()->SetPosition({0, 0, -10});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(320.0f);  // one world unit per pixel
  // The screen centre is (240, 320), so this point lies 30 pixels right of it and 40 below. At one
  // unit per pixel that is (30, -40) on the canvas plane at z = 20.
  const eng::Vec3 onPlane = UISpace::ScreenToUIWorldPoint({240 + 30, 320 - 40});
  EXPECT_NEAR(onPlane.x, 30.0f, 1e-3f);
  EXPECT_NEAR(onPlane.y, -40.0f, 1e-3f);
  EXPECT_NEAR(onPlane.z, 20.0f, 1e-3f);
  // The canvas scale of 2 halves world lengths in root space: 30 becomes 15 here, and the offset
  // (8, -6) below becomes (4, -3).
  EXPECT_NEAR(UISpace::WorldToUIRootLocal(onPlane).x, 15.0f, 1e-3f);
  EXPECT_NEAR(UISpace::UILengthToWorldLength(5.0f), 10.0f, 1e-4f);
  EXPECT_NEAR(UISpace::WorldLengthToUILength(10.0f, cam), 5.0f, 1e-3f);
  const eng::Vec2 offset = UISpace::WorldOffsetToUIOffset(cam, {8, -6, 0});
  EXPECT_NEAR(offset.x, 4.0f, 1e-3f);
  EXPECT_NEAR(offset.y, -3.0f, 1e-3f);
  // Drops the manager while the engine scope is still alive, so no later test finds it.
  UIManager::ResetTypeForTesting();
}

}  // namespace
}  // namespace qv
