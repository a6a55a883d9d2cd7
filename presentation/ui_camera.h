#pragma once
// Marks the UI camera object; the panel manager and the window framework find
// the UI camera through it.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/render/camera.h"

namespace qv {

class UICamera : public eng::Component {
 public:
  eng::Ref<eng::Camera> m_CurrentCamera;
};

}  // namespace qv
