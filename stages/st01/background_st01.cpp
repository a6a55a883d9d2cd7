#include "stages/st01/background_st01.h"

#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

using eng::Color;
using eng::GameObject;

// Mossy ground, a canopy layer nearer the camera (so it passes faster), mist
// drifting sideways and distance fog. Everything stays dark and away from the
// bullets' hues.
void BuildStage01Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* rig = bg::Child("CameraRoot", root);
  // 48 units is a whole number of every layer's tiles, so the loop is seamless.
  BgCameraMoveController* move = bg::Flight(rig, 0.09f, 48.0f);
  bg::Camera("Camera", rig, {0.0f, 14.0f, -6.0f}, 52.0f, Color(0.02f, 0.025f, 0.035f, 1.0f),
             BackgroundCamera::CtrlType::Auto);
  if (GameObject* ground =
          bg::StackedGround(root, "St01/ground", 60.0f, -40.0f, 260.0f, 16.0f, Color(0.85f, 0.85f, 0.9f, 1.0f),
                            bg::Plane{"St01/canopy", 5.5f, 24.0f, Color(0.8f, 0.8f, 0.85f, 0.9f)},
                            bg::Plane{"St01/mist", 8.5f, 48.0f, Color(0.6f, 0.65f, 0.75f, 0.35f)}, "St01/fog",
                            Color(0.05f, 0.06f, 0.09f, 1.0f))) {
    auto* drift = ground->AddComponent<TextureDrift>();
    drift->texture = "_MistTex";
    drift->speed = eng::Vec2(0.012f, 0.0f);
  }
  root->AddComponent<BgCtrl_St01>()->bgCamMove = move;
}

}  // namespace qv
