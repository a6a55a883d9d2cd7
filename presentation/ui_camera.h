#pragma once
// Marks the UI camera object; the panel manager and the window framework find
// the UI camera through it.

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/camera.h"

namespace qv {

class UICamera : public eng::Component {
 public:
  // Set in the scene; else the camera on the marker's own object.
  eng::Ref<eng::Camera> m_CurrentCamera;

  eng::Camera* GetCamera() const {
    if (!m_CurrentCamera) return GetGameObject() ? GetGameObject()->GetComponent<eng::Camera>() : nullptr;
    return m_CurrentCamera.Get();
  }

 protected:
  void Awake() override {
    if (!m_CurrentCamera) m_CurrentCamera = GetGameObject()->GetComponent<eng::Camera>();
  }
};

}  // namespace qv
