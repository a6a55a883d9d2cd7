#pragma once
// Parts the stage background scenes are built from in code: textured planes
// drawn into the background texture, perspective cameras that draw only the
// background layer, the stacked ground (a ground with a canopy, a mist plane
// and fog in one opaque pass) and the flying camera rig. A missing texture
// logs one line and leaves its layer out.

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/math_types.h"
#include "engine/render/texture.h"
#include "presentation/background_scene.h"

namespace qv::bg {

// A texture under Sprites/Backgrounds/ with the given wrap; null (and one
// line) when missing.
std::shared_ptr<eng::Texture> LoadTexture(const std::string& path, eng::WrapMode wrap);

// A child of `parent` (a root when null) at a local position.
eng::GameObject* Child(const char* name, eng::GameObject* parent, eng::Vec3 localPos = eng::Vec3(0.0f));

// A horizontal plane at height y, from z0 to z1, its texture repeating every
// `tile` units; null when the texture is missing.
eng::GameObject* Layer(const char* name, eng::GameObject* parent, const std::string& texture, float halfWidth, float y,
                       float z0, float z1, float tile, int order, eng::Color tint);

// A perspective camera looking down at the ground, drawing only the
// background layer; a manual one starts off.
BackgroundCamera* Camera(const char* name, eng::GameObject* parent, eng::Vec3 localPos, float pitch, eng::Color clear,
                         BackgroundCamera::CtrlType ctrl);

struct Plane {
  const char* texture;
  float y;
  float tile;
  eng::Color tint;
};

// An opaque ground from z0 to z1 with a canopy and a mist plane above it (the
// same width and depth) and a fog quad 2 units before the camera, 6 units
// square; null when the ground's texture is missing or not opaque.
eng::GameObject* StackedGround(eng::GameObject* parent, const std::string& ground, float halfWidth, float z0, float z1,
                               float tile, eng::Color tint, const Plane& canopy, const Plane& mist,
                               const std::string& fog, eng::Color fogTint);

// The looping flight along z of a camera rig, from 0 to loopEnd.
BgCameraMoveController* Flight(eng::GameObject* rig, float speed, float loopEnd);

// A plain tinted ground under a flying camera, for the stages whose scenery
// is still to come.
eng::GameObject* PlainGround(const char* name, eng::Color tint, eng::GameObject*& rig, BackgroundCamera*& cam,
                             BackgroundCamera::CtrlType ctrl = BackgroundCamera::CtrlType::Auto,
                             eng::GameObject** ground = nullptr);

// A plain ground flown over by a script of type Script (a BgCtrl_Flight).
template <class Script>
void BuildFlight(const char* name, eng::Color tint) {
  eng::GameObject* rig = nullptr;
  BackgroundCamera* cam = nullptr;
  eng::GameObject* root = PlainGround(name, tint, rig, cam);
  root->AddComponent<Script>()->bgCamMove = Flight(rig, 0.12f, 48.0f);
}

}  // namespace qv::bg
