/*
 * Checks the camera arithmetic and then the order in which the renderer draws. The first tests
 * convert points between world and screen and back, for flat and perspective cameras, and work out
 * pixel areas. The later ones register test cameras and sprites with the one shared Renderer, run
 * a frame and read from a NullBackend which passes, draws and clears took place. As the renderer
 * holds pointers to objects on the test's stack, each test removes what it added before it ends.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_view.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace {

constexpr float kEps = 1e-3f;

// On a 384 x 448 screen this makes one world unit one pixel: the view is 2 * 224 = 448 units high
// and, by the screen's shape, 384 wide. The camera stands at z = -10, so the plane z = 0 is 10
// units in front of it.
eng::CameraView PlayCamera() {
  eng::CameraView cam;
  cam.orthographic = true;
  cam.orthographicSize = 224;  // the play field's half height
  cam.position = {0, 0, -10};
  return cam;
}

TEST(CameraView, OrthographicWorldToScreenAndBack) {
  const eng::Vec2 screen(384, 448);
  eng::CameraView cam = PlayCamera();
  struct Case {
    eng::Vec3 world;
    eng::Vec3 screen;
  };
  // Screen positions count from the bottom left, and z holds the distance from the camera. The
  // last case gives x = 0 + 192, y = -160 + 224 = 64 and z = 0 + 10.
  const Case cases[] = {
      {{0, 0, 0}, {192, 224, 10}},
      {{-192, -224, 0}, {0, 0, 10}},
      {{192, 224, 5}, {384, 448, 15}},
      {{0, -160, 0}, {192, 64, 10}},
  };
  for (const Case& c : cases) {
    const eng::Vec3 s = cam.WorldToScreenPoint(c.world, screen);
    EXPECT_NEAR(s.x, c.screen.x, kEps);
    EXPECT_NEAR(s.y, c.screen.y, kEps);
    EXPECT_NEAR(s.z, c.screen.z, kEps);
    // Going back needs the z of the screen point: it says how far from the camera the world point
    // lies.
    const eng::Vec3 w = cam.ScreenToWorldPoint(s, screen);
    EXPECT_NEAR(glm::distance(w, c.world), 0, kEps);
  }
  // (0, 448) is the top left corner of the screen, so the ray starts at (-192, 224) and runs
  // straight along +z.
  const eng::Ray ray = cam.ScreenPointToRay({0, 448}, screen);
  EXPECT_NEAR(ray.origin.x, -192, kEps);
  EXPECT_NEAR(ray.origin.y, 224, kEps);
  EXPECT_NEAR(ray.direction.z, 1, kEps);
}

TEST(CameraView, ViewportAndRenderTargetDecideThePixels) {
  eng::CameraView cam = PlayCamera();
  cam.viewport = {0.5f, 0, 0.5f, 1};
  // The right half of 800 x 600 starts at 0.5 * 800 = 400 and is 400 wide.
  EXPECT_EQ(cam.PixelRect({800, 600}), (eng::IntRect{400, 0, 400, 600}));
  cam.targetTexture = std::make_shared<eng::RenderTexture>("BackgroundRT", 100, 50);
  // With a target texture the screen size passed in no longer counts. The same viewport now covers
  // the right half of 100 x 50, which is 50 pixels from x = 50.
  EXPECT_EQ(cam.TargetSize({800, 600}), eng::Vec2(100, 50));
  EXPECT_EQ(cam.PixelRect({800, 600}), (eng::IntRect{50, 0, 50, 50}));
}

TEST(CameraView, PerspectiveRaysPassThroughTheirPoints) {
  const eng::Vec2 screen(640, 480);
  eng::CameraView cam;
  cam.orthographic = false;
  cam.fieldOfView = 60;
  cam.position = {3, 4, -20};
  cam.rotation = glm::angleAxis(glm::radians(20.0f), eng::Vec3(0, 1, 0));
  const eng::Vec3 points[] = {{3, 4, 0}, {10, -2, 15}, {-5, 8, 40}};
  for (const eng::Vec3& p : points) {
    const eng::Vec3 s = cam.WorldToScreenPoint(p, screen);
    const eng::Ray ray = cam.ScreenPointToRay({s.x, s.y}, screen);
    // The point lies on the ray.
    const eng::Vec3 to = p - ray.origin;
    // The cross product with a unit direction is the point's distance from the ray. The tolerance
    // grows with the distance to the point, so near and far points are held to the same angle.
    EXPECT_NEAR(glm::length(glm::cross(to, ray.direction)), 0, 1e-2f * glm::length(to));
    EXPECT_NEAR(glm::distance(cam.ScreenToWorldPoint(s, screen), p), 0, 1e-2f);
  }
  // The centre of the screen looks straight ahead.
  const eng::Ray mid = cam.ScreenPointToRay({320, 240}, screen);
  EXPECT_NEAR(glm::distance(mid.direction, cam.rotation * eng::Vec3(0, 0, 1)), 0, kEps);
}

// Registered renderers and cameras as the components will use them.
struct TestSprite : eng::Renderable {
  eng::SpriteDraw draw;
  bool visible = true;
  std::uint32_t bit = 1;
  bool IsRenderVisible() const override { return visible; }
  std::uint32_t RenderLayerBit() const override { return bit; }
  void Submit(eng::RenderList& list) const override { list.AddSprite(draw); }
};
struct TestCamera : eng::CameraSource {
  eng::CameraView view;
  bool enabled = true;
  // A null view is how a registered camera says that it takes no part in the frame.
  const eng::CameraView* GetView() const override { return enabled ? &view : nullptr; }
};

TEST(Renderer, RenderFrameWalksCamerasByDepthAndHonoursMasks) {
  auto& r = eng::Renderer::Instance();
  auto backend = std::make_unique<eng::NullBackend>();
  // The renderer takes over the backend in the next line; this plain pointer is for looking at the
  // records and is good until the backend is replaced at the end.
  auto* null = backend.get();
  r.SetBackend(std::move(backend));
  r.SetScreenSize(384, 448);

  auto tex = std::make_shared<eng::Texture>("t", 4, 4, std::vector<std::uint8_t>(64, 255));
  eng::Sprite sprite("s", tex, {0, 0, 4, 4});
  TestSprite bg, a, b, hidden;
  for (TestSprite* s : {&bg, &a, &b, &hidden}) s->draw.sprite = &sprite;
  // Bit 2 matches the mask of the "Bg" camera alone; the other sprites keep bit 1, which "Main"
  // draws.
  bg.bit = 2;
  bg.draw.layer = eng::SortingLayers::IndexOf("bg_normal");
  a.draw.layer = b.draw.layer = hidden.draw.layer = eng::SortingLayers::IndexOf("enemy");
  hidden.visible = false;

  TestCamera main, bgCam, off;
  main.view.name = "Main";
  main.view.depth = 1;
  main.view.cullingMask = 1;
  bgCam.view.name = "Bg";
  bgCam.view.depth = -1;
  bgCam.view.cullingMask = 2;
  bgCam.view.targetTexture = std::make_shared<eng::RenderTexture>("BackgroundRT", 64, 64);
  off.enabled = false;
  r.AddCamera(&main);
  r.AddCamera(&off);
  r.AddCamera(&bgCam);
  for (TestSprite* s : {&bg, &a, &hidden, &b}) r.AddRenderable(s);
  // Taking "b" out and adding it again must leave it registered once, or the item counts below
  // would be off.
  r.RemoveRenderable(&b);
  r.AddRenderable(&b);  // back at the end

  r.RenderFrame();
  // The order follows depth, -1 before 1, although "Bg" was added last. The disabled camera has no
  // pass.
  ASSERT_EQ(null->Passes(), (std::vector<std::string>{"Bg", "Main"}));
  ASSERT_EQ(null->Draws().size(), 2u);
  EXPECT_EQ(null->Draws()[0].target, "BackgroundRT");
  EXPECT_EQ(null->Draws()[0].itemCount, 1u);
  EXPECT_EQ(null->Draws()[1].camera, "Main");
  // Both sprites share texture and layer, so they go out as one draw with two items. This is why
  // the frame has two draw calls for three sprites.
  EXPECT_EQ(null->Draws()[1].itemCount, 2u);  // a and b; hidden and bg stay out
  EXPECT_EQ(r.LastFrameDrawCalls(), 2u);
  EXPECT_EQ(null->Clears().size(), 2u);

  r.RemoveRenderable(&a);
  r.RemoveCamera(&bgCam);
  r.RenderFrame();
  ASSERT_EQ(null->Draws().size(), 1u);
  EXPECT_EQ(null->Draws()[0].itemCount, 1u);

  r.RemoveCamera(&main);
  r.RemoveCamera(&off);
  // The renderer outlives this test, so pointers to these locals must be gone before they are. The
  // count of 0 confirms it.
  for (TestSprite* s : {&bg, &hidden, &b}) r.RemoveRenderable(s);
  EXPECT_EQ(r.RenderableCount(), 0u);
  r.SetBackend(nullptr);
}

// A clear-only camera is left out when the next camera clears all of its
// pixels on the same target; any part of it that would still show keeps it.
TEST(Renderer, AClearOnlyCameraIsSkippedOnlyWhereTheNextCameraClearsAllItsPixels) {
  auto& r = eng::Renderer::Instance();
  auto backend = std::make_unique<eng::NullBackend>();
  auto* null = backend.get();
  r.SetBackend(std::move(backend));
  r.SetScreenSize(384, 448);
  auto rt = std::make_shared<eng::RenderTexture>("BackgroundRT", 64, 64);
  auto other = std::make_shared<eng::RenderTexture>("Other", 64, 64);
  using Flags = eng::CameraClearFlags;
  struct Case {
    const char* what;
    // A mask of 0 matches no layer, which makes the first camera one that clears and draws
    // nothing.
    std::uint32_t clearMask;  // the first camera's culling mask
    std::shared_ptr<eng::RenderTexture> nextTarget;
    Flags nextFlags;
    eng::Rect nextViewport;
    bool skipped;
  };
  const Case cases[] = {
      {"covered by a full clear", 0, rt, Flags::SolidColor, {0, 0, 1, 1}, true},
      {"the clear camera draws a layer", 1, rt, Flags::SolidColor, {0, 0, 1, 1}, false},
      {"the next one draws into another target", 0, other, Flags::SolidColor, {0, 0, 1, 1}, false},
      {"the next one clears depth only", 0, rt, Flags::DepthOnly, {0, 0, 1, 1}, false},
      {"the next one keeps the colour", 0, rt, Flags::Nothing, {0, 0, 1, 1}, false},
      {"the next one clears part of it", 0, rt, Flags::SolidColor, {0, 0, 1, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestCamera clear, next;
    clear.view.name = "Clear";
    // The lower depth makes this camera run first, so "Next" is the one that could clear over it.
    clear.view.depth = -100;
    clear.view.cullingMask = c.clearMask;
    clear.view.targetTexture = rt;
    next.view.name = "Next";
    next.view.depth = -50;
    next.view.cullingMask = 2;
    next.view.targetTexture = c.nextTarget;
    next.view.clearFlags = c.nextFlags;
    // In the last case the viewport is half as high as the target, so 32 of its 64 rows would lose
    // their clear if the first camera were skipped.
    next.view.viewport = c.nextViewport;
    r.AddCamera(&clear);
    r.AddCamera(&next);
    r.RenderFrame();
    const std::vector<std::string> want =
        c.skipped ? std::vector<std::string>{"Next"} : std::vector<std::string>{"Clear", "Next"};
    // The list holds the passes of the latest frame and does not add up over the cases, so it can
    // be compared whole.
    EXPECT_EQ(null->Passes(), want);
    r.RemoveCamera(&clear);
    r.RemoveCamera(&next);
  }
  // The last camera of a frame has nothing after it to clear for it.
  TestCamera last;
  last.view.name = "Last";
  // Clear-only like the first camera above, but it must still run.
  last.view.cullingMask = 0;
  last.view.targetTexture = rt;
  r.AddCamera(&last);
  r.RenderFrame();
  EXPECT_EQ(null->Passes(), (std::vector<std::string>{"Last"}));
  r.RemoveCamera(&last);
  r.SetBackend(nullptr);
}

}  // namespace
