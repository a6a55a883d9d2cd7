// Draws real pixels through OpenGL. Runs without a display: SDL's offscreen
// video driver gives an EGL context on Mesa's software rasteriser.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "tests/engine/gl_test_support.h"

namespace {

using eng::Color;
using eng::Vec2;

// The buffer must hold four bytes per pixel. It starts as zeros and each pixel is then overwritten
// through SetPixel.
std::shared_ptr<eng::Texture> Solid(const char* name, int w, int h, Color c) {
  auto t = std::make_shared<eng::Texture>(name, w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  return t;
}

// Compares one pixel of the screenshot with the expected colour, leaving alpha out. Row 0 is the
// bottom of the picture, so world (-24, -24) reads pixel (40, 8). The point must lie inside the
// view, below 64 in x and 32 in y.
void ExpectColor(const eng::Texture& shot, Vec2 world, Color want, const char* what) {
  // The screen is 128 x 64 pixels showing world x -64..64, y -32..32.
  const int px = int(world.x + 64), py = int(world.y + 32);
  const Color got = shot.GetPixel(px, py);
  // A little over three steps of an 8-bit channel, which absorbs rounding: 0.5 has no exact byte
  // value and may be stored as 127 or 128.
  const float tol = 3.5f / 255.0f;
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}

TEST(GlRender, LayersOrdersBlendModesMeshesAndRenderTexturesToAPng) {
  auto& gl = eng::testing::GlTestWindow::Get(128, 64);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();

  auto& r = eng::Renderer::Instance();
  // The GL backend needs a current context, so it is installed only after the window is known to
  // be good.
  r.SetBackend(std::make_unique<eng::GlBackend>());
  r.SetScreenSize(128, 64);

  auto white = Solid("white", 4, 4, Color::White());
  eng::Sprite square("square", white, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.25f);  // 16 x 16 units
  eng::Sprite small("small", white, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.5f);     // 8 x 8 units
  eng::Material alpha(eng::Shader::Find("STG/Common/AlphaBlend"), "STGAlphaBlend");
  eng::Material additive(eng::Shader::Find("STG/Common/Addtive"), "STGAddtive");

  // The draw stores the addresses of the sprite and material, so both must live until the list has
  // been rendered.
  auto put = [](eng::RenderList& list, const eng::Sprite& s, const eng::Material& m, const char* layer, int order,
                Vec2 at, Color c) {
    eng::SpriteDraw d;
    d.sprite = &s;
    d.material = &m;
    d.layer = eng::SortingLayers::IndexOf(layer);
    d.order = order;
    d.color = c;
    d.world = glm::translate(eng::Mat4(1.0f), eng::Vec3(at, 0));
    list.AddSprite(d);
  };

  // Into the render texture: blue, with a red top half.
  auto rt = std::make_shared<eng::RenderTexture>("BackgroundRT", 32, 32);
  eng::CameraView rtCam;
  rtCam.name = "Bg";
  // Half the height again: 32 units over the texture's 32 pixels, one unit per pixel.
  rtCam.orthographicSize = 16;
  rtCam.targetTexture = rt;
  rtCam.backgroundColor = Color(0, 0, 1, 1);
  eng::RenderList rtList;
  // The pivot sits in the middle of the bottom edge, so placed at the origin the band covers y
  // 0..16 and leaves the lower half in the clear colour.
  eng::Sprite band("band", white, {0, 0, 4, 2}, {0.5f, 0.0f}, 0.125f);  // 32 x 16 units above the centre
  put(rtList, band, alpha, "bg_normal", 0, {0, 0}, Color(1, 0, 0, 1));

  eng::CameraView cam;
  cam.name = "Main";
  cam.orthographicSize = 32;
  cam.backgroundColor = Color::Black();
  eng::RenderList list;
  // Submitted front layers first: the sort must put them back.
  put(list, square, alpha, "enemy", 0, {-12, -12}, Color(0, 1, 0, 0.5f));
  // This square covers -28..-12 on both axes and the half-transparent green one -20..-4, so they
  // overlap in -20..-12. The probes below hit red alone, the overlap and green alone.
  put(list, square, alpha, "bg_normal", 0, {-20, -20}, Color(1, 0, 0, 1));
  put(list, small, additive, "bullet_highlight", 0, {20, -20}, Color(0, 0, 1, 1));
  // The grey square spans x 12..28 and the small blue one x 16..24, so grey stays visible around
  // the additive sprite.
  put(list, square, alpha, "bg_normal", 5, {20, -20}, Color(0.5f, 0.5f, 0.5f, 1));
  // Same layer: the higher order wins whatever the submission order.
  put(list, square, alpha, "effect_normal", 2, {-20, 20}, Color(1, 1, 0, 1));
  // Yellow covers x -28..-12 and magenta -22..-6. The probe at -17 lies in both and must show
  // yellow, order 2; the one at -8 meets only magenta.
  put(list, square, alpha, "effect_normal", 1, {-14, 20}, Color(1, 0, 1, 1));
  // A later layer wins over a higher order; the mesh takes "_MainTex" and "_Color" from its block.
  put(list, square, alpha, "bg2_normal", 100, {20, 20}, Color(1, 0, 0, 1));
  eng::Mesh strip("BendLaserMesh");
  // The corners are already in world coordinates, inside the red square's 12..28, so the draw is
  // given no transform.
  strip.vertices = {{16, 16, 0}, {24, 16, 0}, {16, 24, 0}, {24, 24, 0}};
  strip.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  strip.triangles = {0, 2, 1, 1, 2, 3};
  eng::MaterialPropertyBlock laser;
  laser.SetMainTexture(white);
  laser.SetMainColor(Color(0, 1, 1, 1));
  eng::MeshDraw md;
  md.mesh = &strip;
  md.material = &additive;
  md.properties = &laser;
  // This is the last layer in the table, so order -100 still draws after the red square's order
  // 100. Cyan added to red gives white.
  md.layer = eng::SortingLayers::IndexOf("player_hitpoint");
  md.order = -100;
  list.AddMesh(md);
  // The render texture shown as a sprite.
  auto rtSprite = eng::Sprite::FromTexture(rt, {0.5f, 0.5f}, 1.0f);
  put(list, *rtSprite, alpha, "Default", 0, {44, 0}, Color::White());
  // Main texture offset per renderer: a red|green stripe shifted by half wraps to green|red.
  auto stripe =
      std::make_shared<eng::Texture>("stripe", 2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
  // Point sampling keeps the two texels as solid halves instead of a gradient. Repeat is needed
  // for the shift: the left half samples u 0.5..1, which is green, and the right half 1..1.5,
  // which wraps round to red.
  stripe->SetFilter(eng::FilterMode::Point);
  stripe->SetWrap(eng::WrapMode::Repeat);
  eng::Sprite stripeSprite("stripe", stripe, {0, 0, 2, 1}, {0.5f, 0.5f}, 1.0f / 16.0f);  // 32 x 16 units
  eng::MaterialPropertyBlock shifted;
  shifted.SetMainTextureOffset({0.5f, 0});
  // Layer and order stay at their defaults, which is harmless because the stripe covers x
  // -60..-28, y -8..8 and touches no other item.
  eng::SpriteDraw sd;
  sd.sprite = &stripeSprite;
  sd.material = &alpha;
  sd.properties = &shifted;
  sd.world = glm::translate(eng::Mat4(1.0f), eng::Vec3(-44, 0, 0));
  list.AddSprite(sd);

  r.BeginFrame();
  // The texture has to be filled before the main camera draws, since the main list shows it as a
  // sprite.
  r.RenderCamera(rtCam, rtList);
  r.RenderCamera(cam, list);
  r.EndFrame();

  // The variable lets a run choose where the picture is kept; without it the system's temporary
  // directory is used.
  const char* root = std::getenv("QV_DATA_ROOT");
  const auto file = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
                    "render_tests" / "gl_layers.png";
  ASSERT_TRUE(r.SaveScreenshot(file.string()));
  auto shot = eng::Texture::LoadPng(file.string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->Width(), 128);
  ASSERT_EQ(shot->Height(), 64);

  ExpectColor(*shot, {-24, -24}, Color(1, 0, 0), "red alone");
  // Alpha 0.5 takes half of the green and keeps half of the red beneath: (0.5, 0.5, 0).
  ExpectColor(*shot, {-16, -16}, Color(0.5f, 0.5f, 0), "half green blended over red");
  ExpectColor(*shot, {-8, -8}, Color(0, 0.5f, 0), "half green over the clear colour");
  // Adding (0, 0, 1) to (0.5, 0.5, 0.5) would give a blue of 1.5, which the target clamps to 1.
  ExpectColor(*shot, {20, -20}, Color(0.5f, 0.5f, 1), "additive blue over grey");
  ExpectColor(*shot, {14, -26}, Color(0.5f, 0.5f, 0.5f), "grey alone");
  ExpectColor(*shot, {-17, 20}, Color(1, 1, 0), "higher order on top");
  ExpectColor(*shot, {-8, 20}, Color(1, 0, 1), "lower order where uncovered");
  ExpectColor(*shot, {20, 20}, Color(1, 1, 1), "additive cyan mesh over red");
  ExpectColor(*shot, {14, 14}, Color(1, 0, 0), "red under the mesh's edge");
  // The sprite covers y -16..16 with the same way up as the texture, so a vertical flip would swap
  // this probe with the next.
  ExpectColor(*shot, {44, 8}, Color(1, 0, 0), "render texture top");
  ExpectColor(*shot, {44, -8}, Color(0, 0, 1), "render texture bottom");
  ExpectColor(*shot, {-52, 0}, Color(0, 1, 0), "offset stripe left");
  ExpectColor(*shot, {-36, 0}, Color(1, 0, 0), "offset stripe right");
  ExpectColor(*shot, {0, 30}, Color(0, 0, 0), "clear colour");

  // Clearing the render texture on its own.
  r.ClearRenderTexture(*rt, Color(0, 1, 0, 1));
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(r.Backend().ReadPixels(rt.get(), px, w, h));
  EXPECT_EQ(w, 32);
  // Green and blue of the first pixel. The texture held only red and blue before, so a clear that
  // did nothing fails here.
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[2], 0);

  r.SetBackend(nullptr);  // frees the GL objects while the context lives
}

// A background-style shader: with the keyword on it samples the global
// render texture through the global matrix; off, it draws plain red.
TEST(GlRender, GlobalTexturesMatricesAndKeywordsReachShaders) {
  auto& gl = eng::testing::GlTestWindow::Get(128, 64);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  auto& r = eng::Renderer::Instance();
  r.SetBackend(std::make_unique<eng::GlBackend>());
  r.SetScreenSize(128, 64);
  // Globals are shared by the whole process, so leftovers from elsewhere must not decide the first
  // frame.
  eng::ShaderGlobals::Reset();

  // The first matrix takes the vertex to the screen; the second, set as a global, turns the same
  // position into the coordinates used for sampling.
  const char* vs = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_ViewProj;
uniform mat4 _G_World2BgLocal_Matrix;
out vec2 v_Local;
void main() {
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
  v_Local = (_G_World2BgLocal_Matrix * vec4(a_Position, 1.0)).xy;
}
)";
  // The keyword is tested by the preprocessor, so on and off are two separately compiled programs,
  // not a branch taken at run time. _Angle is used only in the keyword's half.
  const char* fs = R"(#version 330 core
in vec2 v_Local;
uniform sampler2D _G_BgSceneRT;
uniform float _Angle;
out vec4 fragColor;
void main() {
#ifdef BG_SCENE_RT_ENABLE
  fragColor = texture(_G_BgSceneRT, v_Local) * vec4(1.0, 1.0, 1.0, 1.0) + vec4(_Angle / 360.0, 0.0, 0.0, 0.0);
#else
  fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#endif
}
)";
  // The shader must be registered before Find can return it by name. The last argument lists the
  // keyword it reacts to.
  eng::Shader::Register(std::make_shared<eng::Shader>("Test/BgSample", eng::BlendMode::Opaque, vs, fs, false, false,
                                                      std::vector<std::string>{"BG_SCENE_RT_ENABLE"}));
  eng::Material mat(eng::Shader::Find("Test/BgSample"), "bg");
  auto rt = std::make_shared<eng::RenderTexture>("BackgroundRT", 8, 8);
  // A texture of one colour gives the same answer wherever inside it the shader samples.
  r.ClearRenderTexture(*rt, Color(0, 1, 0, 1));

  auto white = Solid("white", 1, 1, Color::White());
  eng::Sprite quad("quad", white, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f / 32.0f);  // 32 x 32 units at the centre
  eng::CameraView cam;
  cam.orthographicSize = 32;
  // Draws the quad with the current globals and material values and returns the centre pixel, so
  // successive calls show the effect of one change. The list is built afresh each time. On the 128
  // pixel wide screen the centre is pixel 32 * 128 + 64 = 4160, byte 16640.
  auto frame = [&] {
    eng::RenderList list;
    eng::SpriteDraw d;
    d.sprite = &quad;
    d.material = &mat;
    list.AddSprite(d);
    r.BeginFrame();
    r.RenderCamera(cam, list);
    r.EndFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r.Backend().ReadPixels(nullptr, px, w, h));
    const std::size_t i = (std::size_t(32) * std::size_t(w) + 64) * 4;  // the screen's centre
    return Color::FromBytes(px[i], px[i + 1], px[i + 2]);
  };
  EXPECT_EQ(frame(), Color(1, 0, 0));  // keyword off

  eng::ShaderGlobals::EnableKeyword("BG_SCENE_RT_ENABLE");
  eng::ShaderGlobals::SetGlobalTexture("_G_BgSceneRT", rt);
  // World to the background quad's local space: 32 units across map to 0..1.
  eng::ShaderGlobals::SetGlobalMatrix(
      "_G_World2BgLocal_Matrix",
      glm::translate(glm::scale(eng::Mat4(1.0f), eng::Vec3(1.0f / 32.0f)), eng::Vec3(16, 16, 0)));
  // glm multiplies on the right, so the shift by 16 applies before the scale: -16 becomes 0, 16
  // becomes 1, and the centre samples (0.5, 0.5).
  EXPECT_EQ(frame(), Color(0, 1, 0));  // the render texture's green
  // 180 / 360 adds 0.5 to red and leaves the texture's green at 1.
  mat.SetFloat("_Angle", 180.0f);
  const Color tinted = frame();
  EXPECT_NEAR(tinted.r, 0.5f, 0.01f);  // material float reaches the shader
  EXPECT_NEAR(tinted.g, 1.0f, 0.01f);

  eng::ShaderGlobals::DisableKeyword("BG_SCENE_RT_ENABLE");
  eng::ShaderGlobals::SetGlobalTexture("_G_BgSceneRT", nullptr);
  EXPECT_EQ(frame(), Color(1, 0, 0));
  // The globals outlive this test, so they are put back before the backend goes.
  eng::ShaderGlobals::Reset();
  r.SetBackend(nullptr);
}

// The whole way a game frame takes: the SDL platform's window and context,
// the engine's Render hook picking the GL backend, components feeding it,
// and a screenshot taken before the frame is presented.
TEST(GlRender, EngineFramesDrawComponentsThroughTheWindowContext) {
  {
    // The scope has a block of its own so that it closes before the last check, which expects the
    // null backend to be back.
    eng::testing::EngineWindowScope window(96, 64);
    if (!window.Ok()) GTEST_SKIP() << window.Error();
    {
      auto* camGo = eng::GameObject::Create("Main Camera");
      camGo->GetTransform()->SetPosition({0, 0, -10});
      auto* cam = camGo->AddComponent<eng::Camera>();
      cam->SetMain(true);
      cam->SetOrthographicSize(32);
      cam->SetBackgroundColor(Color(0, 0, 0.5f, 1));

      auto white = Solid("white", 4, 4, Color::White());
      auto sprite = std::make_shared<eng::Sprite>("square", white, eng::Rect{0, 0, 4, 4}, Vec2(0.5f, 0.5f), 0.25f);
      eng::Material additive(eng::Shader::Find("STG/Common/Addtive"), "STGAddtive");
      // A null material leaves the sprite on the default one. The additive material is passed by
      // address and must outlive the frames.
      auto make = [&](Vec2 at, Color c, const char* layer, eng::Material* m) {
        auto* go = eng::GameObject::Create("sprite");
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite(sprite);
        sr->SetColor(c);
        sr->SetSortingLayerName(layer);
        sr->SetSharedMaterial(m);
        return sr;
      };
      // Red covers x -32..-16, y -8..8 and green x -28..-12, y -4..12, which leaves room to probe
      // red alone, both together and green alone.
      make({-24, 0}, Color(1, 0, 0, 1), "enemy", nullptr);
      make({-20, 4}, Color(0, 1, 0, 1), "bullet_highlight", &additive);
      auto* moving = make({20, 0}, Color(1, 1, 0, 1), "player", nullptr);

      const char* root = std::getenv("QV_DATA_ROOT");
      const auto file = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
                        "render_tests" / "engine_frame.png";
      // A first frame at the old position makes the second one prove that moving a transform
      // reaches the picture.
      eng::Engine::RunFrame();
      moving->GetTransform()->SetPosition({30, 0, 0});
      // This only asks for the picture; the file is written during the next RunFrame, so the
      // request has to come first.
      eng::Renderer::Instance().RequestScreenshot(file.string());
      eng::Engine::RunFrame();
      EXPECT_STREQ(eng::Renderer::Instance().Backend().Name(), "gl");
      // Three sprites but two draws: the player and enemy layers are neighbours with the same
      // material and texture, and the additive sprite follows.
      EXPECT_EQ(eng::Renderer::Instance().LastFrameDrawCalls(), 2u);  // player and enemy share a material

      auto shot = eng::Texture::LoadPng(file.string());
      ASSERT_TRUE(shot);
      ASSERT_EQ(shot->Width(), 96);
      // World x -48..48, y -32..32 over 96 x 64 pixels.
      auto at = [&](float x, float y) { return shot->GetPixel(int(x + 48), int(y + 32)); };
      const float tol = 3.5f / 255.0f;
      auto near = [&](Color got, Color want) {
        return std::abs(got.r - want.r) < tol && std::abs(got.g - want.g) < tol && std::abs(got.b - want.b) < tol;
      };
      EXPECT_TRUE(near(at(-30, -6), Color(1, 0, 0))) << "red";
      EXPECT_TRUE(near(at(-22, 2), Color(1, 1, 0))) << "green added over red";
      EXPECT_TRUE(near(at(-14, 10), Color(0, 1, 0.5f))) << "green added over the clear colour";
      // The 16 unit square moved from x 12..28 to 22..38, so 30 is covered only by the new place
      // and 14 only by the old one.
      EXPECT_TRUE(near(at(30, 0), Color(1, 1, 0))) << "moved sprite where it went";
      EXPECT_TRUE(near(at(14, 0), Color(0, 0, 0.5f))) << "and gone from where it was";
    }
  }
  EXPECT_STREQ(eng::Renderer::Instance().Backend().Name(), "null");
}

}  // namespace
