#pragma once
// The play scene's background pieces for the background tests: a screen with
// its main camera, the area marker and the background renderer.

#include <memory>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"

namespace qv {

inline std::shared_ptr<eng::Mesh> Quad(float halfW, float halfH) {
  auto m = std::make_shared<eng::Mesh>("quad");
  m->vertices = {{-halfW, -halfH, 0}, {halfW, -halfH, 0}, {halfW, halfH, 0}, {-halfW, halfH, 0}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

// A 540 x 960 screen whose main camera shows one unit per pixel, an area
// marker of the given size in units (= pixels) and the background renderer.
struct BackgroundRig {
  explicit BackgroundRig(float areaW, float areaH) {
    eng::ShaderGlobals::Reset();
    eng::Renderer::Instance().SetScreenSize(540, 960);
    eng::GameObject* cam = eng::GameObject::Create("main");
    cam->GetTransform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<eng::Camera>();
    camera->SetMain(true);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(480.0f);
    markGo = eng::GameObject::Create("mark");
    markGo->AddComponent<eng::MeshFilter>()->SetMesh(Quad(areaW / 2, areaH / 2));
    markGo->AddComponent<eng::MeshRenderer>();
    mark = markGo->AddComponent<ScreenAreaMark>();
    eng::GameObject* bg = eng::GameObject::Create("bg");
    bg->GetTransform()->SetPosition({3, 4, 0});
    bg->AddComponent<eng::MeshFilter>()->SetMesh(Quad(10, 10));
    bg->AddComponent<eng::MeshRenderer>();
    renderer = bg->AddComponent<BackgroundRenderer>();
  }
  eng::Camera* camera = nullptr;
  eng::GameObject* markGo = nullptr;
  ScreenAreaMark* mark = nullptr;
  BackgroundRenderer* renderer = nullptr;
};

// A background camera the script attaches itself, off until then.
inline BackgroundCamera* ManualCamera(const char* name) {
  eng::GameObject* go = eng::GameObject::Create(name);
  auto* cam = go->AddComponent<eng::Camera>();
  auto* bc = go->AddComponent<BackgroundCamera>();
  bc->ctrlType = BackgroundCamera::CtrlType::Manual;
  cam->SetEnabled(false);
  return bc;
}

}  // namespace qv
