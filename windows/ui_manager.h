#pragma once
// The window framework's manager. The game's own screens do not use it;
// UISpace only reads its root canvas and UI camera when it exists.

#include "core/scene_singleton.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace qv {

class UICamera;

class UIManager : public SceneSingleton<UIManager> {
 public:
  eng::Ref<eng::Canvas> rootCanvas;
  eng::Ref<UICamera> uiCamera;

  // The root canvas's pixel size divided by its scale factor; the screen
  // size in pixels without a root canvas.
  eng::Vec2 GetCanvasSize() const;

 protected:
  void OnInit() override {}
};

}  // namespace qv
