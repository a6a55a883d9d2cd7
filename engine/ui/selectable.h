#pragma once
// Selectable controls: interactable state, colour-tint and sprite-swap
// transitions, keyboard navigation (automatic by geometry or explicit
// neighbours) and the select / deselect / move events. Button adds click and
// submit. The state transition and the four look-ups are virtual so that
// game buttons can tint on sprite swap or skip neighbours.

#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/fields.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng {

class Selectable;
class Sprite;

struct Navigation {
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  static void Describe(FieldList<Navigation>& f);
};

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  static void Describe(FieldList<ColorBlock>& f) {
    f.Add("normalColor", &ColorBlock::normalColor)
        .Add("highlightedColor", &ColorBlock::highlightedColor)
        .Add("pressedColor", &ColorBlock::pressedColor)
        .Add("selectedColor", &ColorBlock::selectedColor)
        .Add("disabledColor", &ColorBlock::disabledColor)
        .Add("colorMultiplier", &ColorBlock::colorMultiplier)
        .Add("fadeDuration", &ColorBlock::fadeDuration);
  }
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };

  ~Selectable() override;

  // Enabled selectables on active objects, in the order they were enabled.
  static const std::vector<Selectable*>& AllSelectables();

  bool IsInteractable() const;
  bool GetInteractable() const { return interactable_; }
  void SetInteractable(bool on);

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Navigation navigation;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  Graphic* GetTargetGraphic() const { return targetGraphic_.Get(); }
  Image* GetImage() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

  // Neighbours for navigation; null when there is none.
  virtual Selectable* FindSelectableOnLeft();
  virtual Selectable* FindSelectableOnRight();
  virtual Selectable* FindSelectableOnUp();
  virtual Selectable* FindSelectableOnDown();
  // The best interactable selectable in a world direction from this one's
  // rectangle edge.
  Selectable* FindSelectable(Vec3 worldDirection);

  // Makes this the event system's selected object.
  virtual void Select();

  SelectionState CurrentSelectionState() const;

  // Template fields: interactable, transition, colors, navigation, targetGraphic.
  static void Describe(FieldList<Selectable>& f);
  bool IsHighlighted() const { return isPointerInside_; }
  bool IsPressed() const { return isPointerDown_ && isPointerInside_; }

  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows the state: tints the target graphic (cross-fade over the fade
  // duration, unscaled, alpha included) or swaps its sprite.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState() { DoStateTransition(CurrentSelectionState(), false); }
  void Navigate(AxisEventData& e, Selectable* target);
  void StartColorTween(const Color& target, bool instant);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;
  static void Describe(FieldList<Button>& f);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void Press();
};

}  // namespace eng
