#pragma once
// The on-screen touch controls: a relative touch pad (or, in the idle
// alternative mode, a floating joystick) and round Z, X, Shift and Escape
// buttons. They never feed gameplay directly: they write VirtualButtonState,
// which the input readers latch. The panel is published as
// GameContext::touchControls while shown and hides itself when the ending
// starts.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/math_types.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "presentation/ui_mgr.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace qv {

// A vector into the four direction keys by eight 45-degree sectors; a vector
// on a sector border goes to the earlier of right, right-up, up, ... right-down.
struct DirectionKeyMapper {
  struct Keys {
    bool left = false, right = false, up = false, down = false;
    bool operator==(const Keys&) const = default;
  };
  static Keys Map(eng::Vec2 v);
};

class VirtualButton : public eng::Behaviour,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IPointerClickHandler,
                      public eng::RaycastFilter {
 public:
  eng::Ref<eng::Graphic> m_Graphic;  // own graphic when unset
  bool useColorTransition = true;
  eng::Color normalColor = eng::Color::White();
  eng::Color hightlightColor{0.7f, 0.7f, 0.7f, 1.0f};
  bool useCircleRaycastFilter = true;
  bool useAsToggle = false;
  eng::Color toggleOn_color{1.0f, 0.85f, 0.3f, 1.0f};
  std::function<void()> onClick, onDown, onUp;
  std::function<bool()> onCheckCanToggleOn;

  void OnPointerDown(eng::PointerEventData&) override;
  void OnPointerUp(eng::PointerEventData&) override;
  void OnPointerClick(eng::PointerEventData&) override;
  bool IsRaycastLocationValid(eng::Vec2 screen, const eng::CameraView* camera) override;
  // The circle (or, without the filter, the rectangle) at a screen point.
  bool HitTest(eng::Vec2 screen, const eng::Camera* camera) const;
  void SetToggle(bool on);
  bool IsToggledOn() const { return toggled_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  eng::Graphic* Target() const;
  void ApplyToggleColour();
  bool InCircle(eng::Vec2 local) const;
  eng::Color restColor_ = eng::Color::White();
  bool toggled_ = false;
};

// Lays the button group out for the screen's aspect ratio.
class VirtualButtonRoot : public eng::Behaviour, public eng::RectSizeListener {
 public:
  eng::Ref<eng::RectTransform> btnHolder;
  float minAspect = 0.5f;
  eng::Ref<eng::GameObject> btn_ESC, btn_ESC2;
  float minAspect_BtnESC = 0.5f;

  void UpdateLayout();
  void OnRectSizeChanged() override;

 protected:
  void Awake() override;
  void OnEnable() override { UpdateLayout(); }

 private:
  eng::Vec2 savedPos_{0.0f, 0.0f};
};

// The relative pad: the tracked finger's movement each frame.
class VirtualTouchPad : public eng::Behaviour {
 public:
  eng::Ref<eng::RectTransform> touchRange;
  std::function<bool(eng::Vec2 screen)> onTouchBeginFilter;
  std::function<void(bool left, bool right, bool up, bool down)> onInput;
  std::function<void(eng::Vec2 delta)> onDirInput;

  void UpdateTouch();
  void UpdateMouse();
  void Cancel();
  bool IsInTouchRange(eng::Vec2 screen) const;
  bool IsTracking() const { return tracking_; }
  int TrackedFinger() const { return fingerId_; }

 private:
  void Step(std::span<const eng::Touch> touches);
  void EmitDelta(eng::Vec2 delta);
  bool tracking_ = false;
  int fingerId_ = -1;
  eng::Vec2 lastPos_{0.0f, 0.0f};
};

// The floating joystick: the handle follows the finger inside the pad; past
// the pad's rim the pad follows, kept inside the touch range.
class VirtualJoystick : public eng::Behaviour {
 public:
  eng::Ref<eng::RectTransform> touchRange, handlePad, handle;
  std::function<void(bool left, bool right, bool up, bool down)> onInput;

  void UpdateTouch();
  void UpdateMouse();
  void Cancel();
  void MoveHandle(eng::Vec2 screen);
  void ClampPadInRange();
  void ResetHandle();
  void EmitDirection();
  bool IsTracking() const { return tracking_; }

 private:
  void Step(std::span<const eng::Touch> touches);
  bool tracking_ = false;
  int fingerId_ = -1;
};

class Panel_VirtualButton : public BasePanel {
 public:
  eng::Ref<VirtualButton> btn_Z, btn_X, btn_Shift, btn_ESC, btn_ESC2;
  eng::Ref<VirtualJoystick> joystick;
  eng::Ref<VirtualTouchPad> touchPad;

  void Show() override;
  void Hide() override;
  // Once per rendered frame from the game director, while published: the
  // pad or the stick, then the two toggles into the virtual key state.
  void UpdateTouchInput();
  void ApplyMoveMode();
  // The touch controls never become the current panel.
  bool TakesFocusOnShow() const override { return false; }

  void OnJoystickInput(bool left, bool right, bool up, bool down);
  void OnTouchPadInput(bool left, bool right, bool up, bool down);
  void OnTouchPadMove(eng::Vec2 delta);
  bool FilterTouchBegin(eng::Vec2 screen) const;
  void CopyToggleKeys();

 protected:
  void OnInit() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnPlayEDStart();
  std::uint64_t edStartHandler_ = 0;  // subscription to the ending start while enabled
};

}  // namespace qv
