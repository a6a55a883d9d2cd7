#pragma once
// The window framework's manager. The game's own screens do not use it; the
// game utilities only read its UI camera and canvas size when it exists.
// Windows, layers and the root canvas grow here with the window framework.

#include "core/scene_singleton.h"
#include "engine/math_types.h"
#include "engine/object.h"

namespace qv {

class UICamera;

class UIManager : public SceneSingleton<UIManager> {
 public:
  eng::Ref<UICamera> uiCamera;

  // The root canvas's size in canvas units; the screen size in pixels while
  // there is no root canvas.
  eng::Vec2 GetCanvasSize() const;

 protected:
  void OnInit() override {}
};

}  // namespace qv
