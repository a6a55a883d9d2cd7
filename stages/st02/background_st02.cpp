#include "stages/st02/background_st02.h"

#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

using eng::Color;
using eng::GameObject;

// Frosted ground with the birches' feet and moon shadows, their sparse crowns
// nearer the camera (so they pass faster), night mist drifting across and a
// moonlit haze far off, all in cool blue-silver and kept dark under the bullets.
void BuildStage02Background(eng::Scene& scene) {
  GameObject* root = GameObject::Create(scene.GetName());
  GameObject* rig = bg::Child("CameraRoot", root);
  // 48 units is a whole number of every layer's tiles, so the loop is seamless.
  BgCameraMoveController* move = bg::Flight(rig, 0.1f, 48.0f);
  bg::Camera("Camera", rig, {0.0f, 14.0f, -6.0f}, 52.0f, Color(0.02f, 0.025f, 0.04f, 1.0f),
             BackgroundCamera::CtrlType::Auto);
  if (GameObject* ground =
          bg::StackedGround(root, "St02/ground", 60.0f, -40.0f, 260.0f, 24.0f, Color(0.85f, 0.87f, 0.92f, 1.0f),
                            bg::Plane{"St02/canopy", 6.0f, 24.0f, Color(0.85f, 0.87f, 0.92f, 0.9f)},
                            bg::Plane{"St02/mist", 9.0f, 48.0f, Color(0.6f, 0.66f, 0.8f, 0.35f)}, "St02/fog",
                            Color(0.06f, 0.08f, 0.13f, 1.0f))) {
    auto* drift = ground->AddComponent<TextureDrift>();
    drift->texture = "_MistTex";
    drift->speed = eng::Vec2(-0.01f, 0.003f);
  }
  root->AddComponent<BgCtrl_St02>()->bgCamMove = move;
}

}  // namespace qv
