#pragma once
// The small components every menu is built from: a button wrapper with a
// confirm blink and a selection shake, a button whose navigation skips
// neighbours that cannot take the selection, an input-field wrapper with
// silent setters, an easing cursor, an image alpha animation, authored
// position and scale holders and a pointer-event forwarder. Blinks, shakes
// and waits run on real time, so they play over a paused game.

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/animation_curve.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace qv {

class MenuButton : public eng::Behaviour,
                   public eng::ISelectHandler,
                   public eng::IDeselectHandler,
                   public eng::ISubmitHandler,
                   public eng::ICancelHandler {
 public:
  using Handler = std::function<void(MenuButton*)>;

  static constexpr float kSelectToClickGuard = 0.2f;
  static constexpr float kBlinkStep = 0.1f;
  static constexpr int kBlinkLoops = 3;
  static constexpr float kBlinkDelay = 0.16f;
  static constexpr float kShakeStrength = 15.0f;
  static constexpr float kShakeTime = 0.15f;

  // Drops a click that follows its own selection within the guard (a tap on
  // a touch screen selects and clicks at once).
  bool useIntervalBetweenSelectAndClickOnMobile = false;

  Handler onClick, onSelect, onDeselect, onSubmit, onCancel;
  std::function<void(MenuButton*, const eng::Color&)> onSetColor;

  void OnSelect(eng::BaseEventData& e) override;
  void OnDeselect(eng::BaseEventData& e) override;
  void OnSubmit(eng::BaseEventData& e) override;
  void OnCancel(eng::BaseEventData& e) override;
  void OnButtonClicked();
  bool CanClickNow() const;

  void Select();
  void SetInteractable(bool on);
  bool IsInteractable();
  bool IsSelected() const { return selected_; }
  eng::Button* GetButton();
  eng::RectTransform* GetRectTransform() const;

  void SetColor(const eng::Color& color);
  const eng::Color& GetRestColor() const { return restColor_; }

  // Three black-and-back blinks of 0.1 s, then the action after the delay
  // (at once for a delay of 0 or less). A second blink replaces the first.
  void BlinkThenInvoke(std::function<void()> action) { BlinkThenInvokeAfter(kBlinkDelay, std::move(action)); }
  void BlinkThenInvokeAfter(float delay, std::function<void()> action);
  void Shake(bool force) { ShakeWithStrength(kShakeStrength, force); }
  // Nothing on the touch scheme unless forced.
  void ShakeWithStrength(float strength, bool force);
  // Drops the pending action; the colour stays as it was.
  void StopBlink();
  // Puts the graphic back where the shake found it.
  void StopShake();
  bool IsBlinking() const { return blink_.IsActive() || wait_.IsActive(); }
  bool IsShaking() const { return shake_.IsActive(); }

 protected:
  void Awake() override { Init(); }
  void OnDisable() override;

 private:
  void Init();
  eng::Graphic* TargetGraphic();

  bool initialised_ = false;
  bool selected_ = false;
  double selectTime_ = -1.0e9;
  eng::Color restColor_ = eng::Color::White();
  eng::Ref<eng::Button> button_;
  eng::Tween blink_, wait_, shake_;
  int blinkValue_ = 0;
  eng::Vec3 shakeHome_{0.0f};
};

// A button whose navigation skips neighbours that are hidden or not
// interactable, and whose sprite-swap transition can also tint.
class MyButton : public eng::Button {
 public:
  bool autoNavigateNextWhenNotInteractable = true;
  bool applyColorTintWhenUseSpriteSwapTransition = true;

  eng::Selectable* FindSelectableOnLeft() override;
  eng::Selectable* FindSelectableOnRight() override;
  eng::Selectable* FindSelectableOnUp() override;
  eng::Selectable* FindSelectableOnDown() override;

  static bool IsNavigable(const eng::Selectable* neighbour);
  void ApplyTint(const eng::Color& color, bool instant);

 protected:
  void DoStateTransition(eng::SelectionState state, bool instant) override;

 private:
  enum class Dir { Left, Right, Up, Down };
  eng::Selectable* Plain(Dir dir);
  eng::Selectable* Lookup(Dir dir);
  bool looking_ = false;
};

// Explicit navigation down a column in list order: up and down lead to the
// neighbours, left and right nowhere, and the ends lead nowhere either. Keys
// then stay among these buttons whatever else lies on the canvas (another
// screen's parked or hidden buttons); MyButton still skips a neighbour that
// is hidden or disabled. A list of one button keeps the selection where it is.
void LinkColumn(const std::vector<MenuButton*>& column);

class MenuInputField : public eng::Behaviour,
                       public eng::ISelectHandler,
                       public eng::IDeselectHandler,
                       public eng::ISubmitHandler,
                       public eng::ICancelHandler {
 public:
  using Handler = std::function<void(MenuInputField*)>;
  Handler onSelect, onDeselect, onSubmit, onCancel;
  std::function<void(const std::string&)> onValueChanged, onEndEdit;

  void OnSelect(eng::BaseEventData& e) override;
  void OnDeselect(eng::BaseEventData& e) override;
  void OnSubmit(eng::BaseEventData& e) override;
  void OnCancel(eng::BaseEventData& e) override;

  void Select();
  void Show();
  // Hides without raising the end of the edit the hiding causes.
  void HideSilently();
  void SetText(const std::string& text);
  void SetTextSilently(const std::string& text);
  std::string GetText();
  void SetInteractable(bool on);
  bool IsInteractable();
  bool IsSelected() const { return selected_; }
  eng::InputField* GetInputField();
  eng::RectTransform* GetRectTransform() const;

 protected:
  void Awake() override { Init(); }

 private:
  void Init();
  bool initialised_ = false;
  bool selected_ = false;
  bool muteValueChanged_ = false;
  bool muteEndEdit_ = false;
  eng::Ref<eng::InputField> field_;
};

// A cursor that eases toward the selected item on scaled time.
class MainMenuSelectCursor : public eng::Behaviour {
 public:
  static constexpr float kRate = 15.0f;
  eng::Ref<eng::Image> img;

  void SetTarget(const eng::Vec3& world);
  void SnapToTarget();
  void SetVisible(bool visible);
  bool IsVisible() const;
  // Eases to the child "pos_cursor" of `item`; shown there at once when it
  // was hidden. Nothing when the item has no such child.
  void FollowItem(eng::Transform* item);

 protected:
  void Update() override;

 private:
  bool hasTarget_ = false;
  eng::Vec3 target_{0.0f};
};

class UIImageColorFadeAnimation : public eng::Behaviour {
 public:
  enum class ApplyType { Set = 0, Multiply = 1 };
  enum class LoopType { Once = 0, Loop = 1, PingPang = 2 };
  enum class CurveType { Linear = 0, Cos = 1, Cos2 = 2, CustomCurve = 999 };

  float startAlpha = 0.0f;
  float endAlpha = 1.0f;
  float time = 1.0f;
  float startNormalizedTime = 0.0f;
  bool playOnAwake = false;
  ApplyType applyType = ApplyType::Set;
  LoopType loopType = LoopType::Once;
  CurveType curveType = CurveType::Linear;
  const eng::AnimationCurve* animCurve = nullptr;  // authored; null = linear

  // Plays from startNormalizedTime whatever playOnAwake says.
  void Play();
  bool IsPlaying() const { return playing_; }
  float NormalizedTime() const { return t_; }

  // The looped time and the curve, exposed for the menus that sample them.
  static float Loop(LoopType type, float t);
  float Curve(float u) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float t);
  eng::Ref<eng::Image> image_;
  float initialAlpha_ = 1.0f;
  bool playing_ = false;
  float t_ = 0.0f;
};

// Positions and scales set in the scene for menus to animate between.
class UIPositionSaver : public eng::Component {
 public:
  enum class PositionType { LocalPosition = 0, WorldPosition = 1, AnchoredPosition = 2 };
  PositionType positionType = PositionType::LocalPosition;
  eng::Vec3 pos1{0.0f}, pos2{0.0f};
};

class UIPositionListSaver : public eng::Component {
 public:
  using PositionType = UIPositionSaver::PositionType;
  PositionType positionType = PositionType::LocalPosition;
  std::vector<eng::Vec3> posList;
};

class UIScaleSaver : public eng::Component {
 public:
  eng::Vec3 scale1{1.0f}, scale2{1.0f};
};

// Forwards the pointer events of any UI object to delegates.
class UIEventListener : public eng::Behaviour,
                        public eng::IPointerClickHandler,
                        public eng::IPointerDownHandler,
                        public eng::IPointerUpHandler,
                        public eng::IPointerEnterHandler,
                        public eng::IPointerExitHandler,
                        public eng::IBeginDragHandler,
                        public eng::IEndDragHandler,
                        public eng::IDragHandler {
 public:
  using PointerFn = std::function<void(eng::GameObject*, eng::PointerEventData&)>;
  using FlagFn = std::function<void(eng::GameObject*, bool, eng::PointerEventData&)>;
  PointerFn onClick;
  FlagFn onPress;
  FlagFn onHover;
  PointerFn onBeginDrag, onEndDrag, onDrag;

  // The object's listener, added when it has none; null for null.
  static UIEventListener* GetOrAdd(eng::GameObject* go);

  void OnPointerClick(eng::PointerEventData& e) override;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerEnter(eng::PointerEventData& e) override;
  void OnPointerExit(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
};

}  // namespace qv
