#pragma once
// On-screen controls that stand in for keys, and components that show
// their children only on one input scheme. A pointer alone can then leave
// every screen and step through a carousel on the touch scheme, while the
// keyboard scheme never sees those controls.
//
// UIButtonEventPoster turns its button's click into a submit or cancel sent
// to the selected control (once per frame, through the panel manager's gate,
// like the on-screen Z and X). UIKeyEventPoster holds a virtual arrow while
// a pointer is down on it. The scheme components set their object's direct
// children active or not when they are created; nothing changes the scheme
// after start-up, so they never look again.

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "stg/game_types.h"

namespace eng {
class Button;
class Graphic;
}  // namespace eng

namespace qv {

class UIButtonEventPoster : public eng::Behaviour {
 public:
  enum class EventType { Submit = 0, Cancel = 1 };
  EventType eventType = EventType::Submit;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Post();
  eng::Ref<eng::Button> button_;
  eng::Event<>::HandlerId clickHandler_ = 0;
};

class UIKeyEventPoster : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  enum class KeyType { Left = 0, Right = 1, Up = 2, Down = 3 };

  // Its own graphic when unset.
  eng::Ref<eng::Graphic> m_Graphic;
  KeyType keyType = KeyType::Left;
  bool useColorTransition = false;
  eng::Color normalColor = eng::Color::White();
  eng::Color pressdColor = eng::Color::White();

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void SetVirtualKey(bool held);

 protected:
  void Awake() override;
  void OnEnable() override;
  // A control hidden while held lets its key go, or the arrow would stay down.
  void OnDisable() override;

 private:
  void Tint(const eng::Color& c);
  bool held_ = false;
};

// Children active exactly on one input scheme.
class UISchemeObjectShow : public eng::Behaviour {
 public:
  static void ShowChildrenFor(eng::GameObject* go, InputSourceType scheme);

 protected:
  explicit UISchemeObjectShow(InputSourceType scheme) : scheme_(scheme) {}
  void Awake() override { ShowChildrenFor(GetGameObject(), scheme_); }

 private:
  InputSourceType scheme_;
};

class UIMobileInputObjectShow : public UISchemeObjectShow {
 public:
  UIMobileInputObjectShow() : UISchemeObjectShow(InputSourceType::VirtualButton) {}
};

class UIKeyboardInputObjectShow : public UISchemeObjectShow {
 public:
  UIKeyboardInputObjectShow() : UISchemeObjectShow(InputSourceType::Keyboard) {}
};

class UIPCObjectShow : public UISchemeObjectShow {
 public:
  UIPCObjectShow() : UISchemeObjectShow(InputSourceType::Keyboard) {}
};

}  // namespace qv
