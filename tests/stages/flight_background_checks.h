#pragma once
// Checks shared by the stage background tests whose camera flies along z in
// a loop (stages 1, 2, 3, 5 and Extra): the scene loaded as a stage load does, its stacked
// ground's textures, and frames of its background texture on OpenGL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "presentation/background_scene.h"
#include "presentation/bg_ctrl_base.h"
#include "stages/stage_table.h"
#include "stg/game_context_published.h"
#include "tests/engine/gl_test_support.h"
#include "tests/presentation/background_rig.h"

namespace qv::flight_checks {

// Loads the scene through the manager; the flight script it published, or
// null (with a failure) when the load or the script's type is wrong.
template <class Script>
Script* Load(eng::EngineTestScope& engine, const char* scene) {
  RegisterBackgroundTypes();
  StageTable::RegisterAll();
  auto* manager = eng::GameObject::Create("manager")->AddComponent<BackgroundManager>();
  bool done = false;
  manager->LoadBackgroundScene(scene, [&] { done = true; });
  EXPECT_TRUE(engine.FramesUntil([&] { return done; }, 10)) << scene;
  engine.Frame();
  auto* script = dynamic_cast<Script*>(GameContext::backgroundScript.Get());
  EXPECT_NE(script, nullptr) << scene << " has no script of its own";
  if (script) {
    EXPECT_NE(script->bgCamMove.Get(), nullptr) << scene;
  }
  return script && script->bgCamMove.Get() ? script : nullptr;
}

inline eng::Camera* FlightCamera(const BgCtrl_Flight& script) {
  return script.bgCamMove->GetGameObject()->GetComponentInChildren<eng::Camera>();
}

// The camera draws only the background layer into the background texture,
// stands still until the script starts and flies on after.
inline void ExpectFliesOnceStarted(eng::EngineTestScope& engine, BgCtrl_Flight& script, const BackgroundRig& rig) {
  eng::Camera* cam = FlightCamera(script);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetTargetTexture(), rig.renderer->GetTexture());
  EXPECT_EQ(cam->GetCullingMask(), 1u << kBackgroundRenderLayer);
  eng::Transform* t = script.bgCamMove->GetTransform();
  const float z0 = t->GetLocalPosition().z;
  engine.Frames(5);
  EXPECT_EQ(t->GetLocalPosition().z, z0);
  script.StartBackground(0);
  engine.Frames(5);
  EXPECT_GT(t->GetLocalPosition().z, z0);
}

// The stacked ground's material, each of its slots holding the stage's own
// texture under Sprites/Backgrounds/<folder>/ (slot, file), and the slots
// that drift moving on with the frames.
inline eng::Material* ExpectStackedGround(eng::EngineTestScope& engine, const std::string& folder,
                                          const std::vector<std::pair<const char*, const char*>>& slots,
                                          const std::vector<const char*>& drifting) {
  eng::GameObject* ground = eng::FindGameObject("ground");
  EXPECT_NE(ground, nullptr);
  if (!ground) return nullptr;
  eng::Material* m = ground->GetComponent<eng::MeshRenderer>()->GetSharedMaterial();
  EXPECT_EQ(m->GetShader()->Name(), "Background/StackedLayers");
  for (const auto& [slot, file] : slots) {
    auto tex = eng::Resources::Load<eng::Texture>("Sprites/Backgrounds/" + folder + "/" + file);
    EXPECT_NE(tex, nullptr) << file;
    EXPECT_EQ(m->GetTexture(slot), tex) << slot;
  }
  std::vector<eng::Vec2> before;
  for (const char* slot : drifting) before.push_back(m->GetTextureOffset(slot));
  engine.Frames(5);
  for (std::size_t i = 0; i < drifting.size(); ++i)
    EXPECT_NE(m->GetTextureOffset(drifting[i]), before[i]) << drifting[i] << " stands still";
  return m;
}

// Stills every drift, so two frames differ only where the camera does.
inline void StillDrifts() {
  for (TextureDrift* d : eng::FindObjectsOfType<TextureDrift>()) d->speed = eng::Vec2(0.0f);
}

// The background texture after one more frame, RGBA rows.
inline std::vector<std::uint8_t> Frame(eng::EngineTestScope& engine, const BackgroundRig& rig) {
  engine.Frame();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(eng::Renderer::Instance().Backend().ReadPixels(rig.renderer->GetTexture().get(), px, w, h));
  EXPECT_EQ(w, 384);
  EXPECT_EQ(h, 448);
  return px;
}

// The largest difference of one channel between two frames.
inline int WorstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  EXPECT_EQ(a.size(), b.size());
  int worst = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

// How bright (the largest channel) and how coloured (largest minus
// smallest) a frame's pixels are at the given share of them, 0..255.
struct Tones {
  int brightness, colour;
};
inline Tones TonesAt(const std::vector<std::uint8_t>& px, double share) {
  std::vector<int> bright, colour;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const int hi = std::max({px[i], px[i + 1], px[i + 2]}), lo = std::min({px[i], px[i + 1], px[i + 2]});
    bright.push_back(hi);
    colour.push_back(hi - lo);
  }
  if (bright.empty()) return {0, 0};
  const auto at = std::size_t(share * double(bright.size() - 1));
  std::nth_element(bright.begin(), bright.begin() + std::ptrdiff_t(at), bright.end());
  std::nth_element(colour.begin(), colour.begin() + std::ptrdiff_t(at), colour.end());
  return {bright[at], colour[at]};
}

// On OpenGL: the frame just before the loop's end and the one at its start,
// after the wrap, look the same (the loop's length is a whole number of every
// layer's tiles), and the frame stays dark and greyish under the bullets.
inline void ExpectSeamlessDarkLoop(eng::EngineTestScope& engine, BgCtrl_Flight& script, const BackgroundRig& rig,
                                   const std::string& shotName) {
  script.StartBackground(0);
  engine.Frames(30);
  StillDrifts();
  // Held still by hand: a running flight would wrap the end back to the start itself.
  BgCameraMoveController* move = script.bgCamMove.Get();
  move->startMove = false;
  eng::Transform* t = move->GetTransform();
  const eng::Vec3 p = t->GetLocalPosition();
  const float end = move->loopPosEnd, start = move->loopPosStart;
  t->SetLocalPosition({p.x, p.y, end});
  const std::vector<std::uint8_t> atEnd = Frame(engine, rig);
  t->SetLocalPosition({p.x, p.y, start});
  const std::vector<std::uint8_t> atStart = Frame(engine, rig);
  eng::Texture("shot", 384, 448, atStart).SavePng(eng::testing::ShotPath(shotName));
  EXPECT_LE(WorstDifference(atEnd, atStart), 2) << "the loop jumps";
  // A frame a third of the way on differs: the frames above are real pictures.
  t->SetLocalPosition({p.x, p.y, start + (end - start) / 3.0f});
  EXPECT_GT(WorstDifference(Frame(engine, rig), atStart), 8);
  const Tones most = TonesAt(atStart, 0.99);
  EXPECT_LE(most.brightness, 72) << "too bright for bullets to read over";
  EXPECT_LE(most.colour, 32) << "too colourful for bullets to read over";
  EXPECT_GE(TonesAt(atStart, 0.5).brightness, 8) << "black: a layer is missing";
}

// The same for a scene, on a fresh engine with the OpenGL backend (skipped
// without an OpenGL 3.3 context); the frame is saved as shotName.
template <class Script>
void ExpectSeamlessDarkLoopOnGl(const char* scene, const std::string& shotName) {
  auto& gl = eng::testing::GlTestWindow::Get(540, 960);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
  {
    BackgroundRig rig(384.0f, 448.0f);
    if (Script* script = Load<Script>(engine, scene)) ExpectSeamlessDarkLoop(engine, *script, rig, shotName);
  }
  eng::Renderer::Instance().SetBackend(nullptr);
}

}  // namespace qv::flight_checks
