/*
 * Checks the stage 1 background in two ways: that the scene loads and starts as a stage load
 * expects, and that its one-pass ground matches separately blended layers. The first test drives
 * the load through the manager and watches the camera's z and the mist's texture offset from frame
 * to frame. The second needs OpenGL: it reads frames of the stacked ground, rebuilds the canopy,
 * mist and fog as meshes of their own through two small helpers, and reads the same views again.
 * Those frames are comparable only because flight and drift are stopped first and both sets use
 * the same camera places.
 */
#include "stages/st01/background_st01.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"
#include "stages/stage_table.h"
#include "stg/game_context_published.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"
#include "tests/stages/flight_background_checks.h"

namespace qv {
namespace {

TEST(BackgroundScenes, StageOneLoadsWithItsScriptAndCameraAndFliesOnceStarted) {
  eng::EngineTestScope engine;
  RegisterBackgroundTypes();
  StageTable::RegisterAll();
  BackgroundRig rig(384.0f, 448.0f);
  auto* manager = eng::GameObject::Create("m")->AddComponent<BackgroundManager>();
  bool done = false;
  manager->LoadBackgroundScene("BG_St01", [&] { done = true; });
  ASSERT_TRUE(engine.FramesUntil([&] { return done; }, 10));
  engine.Frame();
  BgCtrlBase* script = GameContext::backgroundScript.Get();
  ASSERT_NE(script, nullptr);
  auto* flight = dynamic_cast<BgCtrl_St01*>(script);
  ASSERT_NE(flight, nullptr);
  BgCameraMoveController* move = flight->bgCamMove.Get();
  ASSERT_NE(move, nullptr);
  auto* cam = move->GetGameObject()->GetComponentInChildren<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_EQ(cam->GetCullingMask(), 1u << kBackgroundRenderLayer);
  // The rig's z is compared exactly: it must not move at all over five frames before
  // StartBackground, and must grow after it.
  const float z0 = move->GetTransform()->GetLocalPosition().z;
  engine.Frames(5);
  EXPECT_EQ(move->GetTransform()->GetLocalPosition().z, z0);
  script->StartBackground(0);
  engine.Frames(5);
  EXPECT_GT(move->GetTransform()->GetLocalPosition().z, z0);
  // The canopy, mist and fog draw in the ground's one opaque pass, the mist
  // drifting sideways.
  eng::GameObject* ground = eng::FindGameObject("ground");
  ASSERT_NE(ground, nullptr);
  eng::Material* material = ground->GetComponent<eng::MeshRenderer>()->GetSharedMaterial();
  EXPECT_EQ(material->GetShader()->Name(), "Background/StackedLayers");
  for (const char* layer : {"_MainTex", "_CanopyTex", "_MistTex", "_FogTex"})
    EXPECT_NE(material->GetTexture(layer), nullptr) << layer;
  // Objects of their own under these names would blend the layers a second time over the ground,
  // which already holds their textures.
  for (const char* layer : {"canopy", "mist", "fog"}) EXPECT_EQ(eng::FindGameObject(layer), nullptr) << layer;
  const float drift = material->GetTextureOffset("_MistTex").x;
  engine.Frames(5);
  EXPECT_GT(material->GetTextureOffset("_MistTex").x, drift);
}

// A horizontal plane as the stage builders lay one: uv repeats every tile.
std::shared_ptr<eng::Mesh> Plane(eng::Vec4 rect, float y, float invTile) {
  // rect holds the half width in x and the two z edges in y and z; w is not read. With a half
  // width of 10 and an invTile of 0.5, u runs from -5 to 5, so the texture repeats ten times
  // across.
  const float w = rect.x, z0 = rect.y, z1 = rect.z;
  auto m = std::make_shared<eng::Mesh>("plane");
  m->vertices = {{-w, y, z0}, {w, y, z0}, {w, y, z1}, {-w, y, z1}};
  m->uv = {{-w * invTile, z0 * invTile},
           {w * invTile, z0 * invTile},
           {w * invTile, z1 * invTile},
           {-w * invTile, z1 * invTile}};
  m->triangles = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

// Returns a plain pointer for further settings, such as the mist's offset; the shared pointer goes
// to the renderer, so use the result only while that renderer keeps the material.
eng::Material* AddLayer(eng::GameObject* go, std::shared_ptr<eng::Mesh> mesh, const char* shader, int order,
                        std::shared_ptr<eng::Texture> tex, eng::Color tint) {
  go->AddComponent<eng::MeshFilter>()->SetMesh(std::move(mesh));
  auto* r = go->AddComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>(eng::Shader::Find(shader), go->GetName());
  m->SetMainTexture(std::move(tex));
  m->SetMainColor(tint);
  r->SetSharedMaterial(m);
  r->SetSortingLayerName("Default");
  r->SetSortingOrder(order);
  // The flight camera's culling mask holds this layer alone, so a mesh on another one would be
  // missing from the frames.
  r->SetRenderLayer(kBackgroundRenderLayer);
  return m.get();
}

// Stage 1's canopy, mist and fog, drawn in the ground's own pass, look as the
// same layers blended one by one over the ground: only the rounding to 8 bits
// between passes may differ. Seen from the flight's own place, and from beside
// the ground's edge, where the planes end before the ground does.
TEST(BackgroundScenes, StageOnesStackedGroundLooksLikeItsLayersDrawnOneByOne) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  {
    eng::EngineTestScope engine;
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    RegisterBackgroundTypes();
    StageTable::RegisterAll();
    BackgroundRig rig(384.0f, 448.0f);
    eng::SceneManager::LoadScene("BG_St01", eng::LoadSceneMode::Additive);
    engine.Frames(2);
    ASSERT_NE(GameContext::backgroundScript.Get(), nullptr);
    GameContext::backgroundScript->StartBackground(0);
    engine.Frames(200);  // the camera flies on and the mist drifts
    auto* flight = dynamic_cast<BgCtrl_St01*>(GameContext::backgroundScript.Get());
    ASSERT_NE(flight, nullptr);
    // From here nothing may move by itself: the stacked and layered frames are read many frames
    // apart and must show the same moment.
    flight->bgCamMove->moveSpeed = 0.0f;
    eng::GameObject* groundGo = eng::FindGameObject("ground");
    ASSERT_NE(groundGo, nullptr);
    groundGo->GetComponent<TextureDrift>()->speed = eng::Vec2(0.0f);
    // A mist still at offset zero would look right even if its offset were not carried over to the
    // separate layer.
    ASSERT_GT(groundGo->GetComponent<eng::MeshRenderer>()->GetSharedMaterial()->GetTextureOffset("_MistTex").x, 0.0f);

    auto read = [&] { return flight_checks::Frame(engine, rig); };
    // The flight's place; and the eye just before the layers' near edge
    // (z = -40), where the bottom of the view is ground whose rays up pass
    // in front of where the canopy and the mist begin.
    eng::Transform* rigT = flight->bgCamMove->GetTransform();
    eng::Transform* eyeT = flight->bgCamMove->GetGameObject()->GetComponentInChildren<eng::Camera>()->GetTransform();
    const eng::Vec3 flying = rigT->GetLocalPosition();
    const std::vector<float> eyeZ = {eyeT->GetPosition().z, -41.5f};
    // Each shift starts from the saved flying position, so calls don't add up. Place 0 shifts by
    // zero; for place 1, an eye at z = -30 would move the rig by -11.5.
    auto place = [&](std::size_t k) { rigT->SetLocalPosition(flying + eng::Vec3(0.0f, 0.0f, eyeZ[k] - eyeZ[0])); };
    std::vector<std::vector<std::uint8_t>> stacked;
    // The stacked frames have to be read first, because the ground object itself is given another
    // material further down.
    for (std::size_t k = 0; k < eyeZ.size(); ++k) {
      place(k);
      stacked.push_back(read());
    }

    // The same layers as separate meshes, from the stacked material's values.
    auto* ground = groundGo->GetComponent<eng::MeshRenderer>();
    const eng::Material* stack = ground->GetSharedMaterial();
    const eng::Vec4 rect = stack->GetVector("_LayerRect");
    const eng::Vec4 canopy = stack->GetVector("_CanopyPlane"), mist = stack->GetVector("_MistPlane");
    const eng::Vec4 fog = stack->GetVector("_FogQuad");
    AddLayer(eng::GameObject::Create("canopy"), Plane(rect, canopy.x, canopy.y), "Sprites/Default", 1,
             stack->GetTexture("_CanopyTex"), stack->GetColor("_CanopyColor"));
    AddLayer(eng::GameObject::Create("mist"), Plane(rect, mist.x, mist.y), "Sprites/Default", 2,
             stack->GetTexture("_MistTex"), stack->GetColor("_MistColor"))
        ->SetMainTextureOffset(stack->GetTextureOffset("_MistTex"));
    eng::GameObject* fogGo = eng::GameObject::Create("fog");
    eng::Camera* cam = flight->bgCamMove->GetGameObject()->GetComponentInChildren<eng::Camera>();
    // The fog's corners are in the camera's space, so as its child the quad stays in front of the
    // view when place() moves the rig.
    fogGo->GetTransform()->SetParent(cam->GetTransform(), false);
    auto fogMesh = std::make_shared<eng::Mesh>("fog");
    fogMesh->vertices = {
        {-fog.x, -fog.y, fog.z}, {fog.x, -fog.y, fog.z}, {fog.x, fog.y, fog.z}, {-fog.x, fog.y, fog.z}};
    fogMesh->uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    fogMesh->triangles = {0, 2, 1, 0, 3, 2};
    fogMesh->RecalculateBounds();
    AddLayer(fogGo, fogMesh, "Sprites/Default", 100, stack->GetTexture("_FogTex"), stack->GetColor("_FogColor"));
    // The ground now shows its main texture alone; with the stacked material left on, canopy, mist
    // and fog would each be drawn twice.
    auto opaque = std::make_shared<eng::Material>(eng::Shader::Find("Sprites/Opaque"), "ground");
    opaque->SetMainTexture(stack->MainTexture());
    opaque->SetMainColor(stack->MainColor());
    ground->SetSharedMaterial(opaque);

    for (std::size_t k = 0; k < eyeZ.size(); ++k) {
      place(k);
      const std::vector<std::uint8_t> layered = read();
      ASSERT_EQ(stacked[k].size(), layered.size());
      const std::string tag = k == 0 ? "" : "_edge";
      eng::Texture("stacked", 384, 448, stacked[k]).SavePng(eng::testing::ShotPath("qv_bg_stacked" + tag + ".png"));
      eng::Texture("layered", 384, 448, layered).SavePng(eng::testing::ShotPath("qv_bg_layered" + tag + ".png"));
      double squares = 0.0;
      int worst = 0;
      for (std::size_t i = 0; i < layered.size(); ++i) {
        const int d = std::abs(int(stacked[k][i]) - int(layered[i]));
        squares += double(d) * d;
        worst = std::max(worst, d);
      }
      // Above 45 dB the mean squared error is below about 2.06. The floor of 1e-12 keeps identical
      // frames from dividing by zero and gives them about 168 dB.
      const double psnr = 10.0 * std::log10(255.0 * 255.0 / std::max(squares / double(layered.size()), 1e-12));
      EXPECT_GT(psnr, 45.0) << "place " << k;
      // The mean hides small spots: a single channel off by 100 among the 688128 still gives about
      // 66 dB, so the largest difference has its own limit.
      EXPECT_LE(worst, 3) << "place " << k;
    }
    eng::Renderer::Instance().SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace qv
