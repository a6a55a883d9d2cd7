#pragma once
// Small input services of the menus: submit and cancel sent to the selected
// control at most once per frame each (the on-screen buttons call these),
// vector classification into four or eight directions, and swipe detection.

#include <cstdint>
#include <functional>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/ui/event_system.h"

namespace eng {
class Selectable;
}

namespace qv {

class UIEventHelper {
 public:
  // The panel manager exists and its current panel accepts input. Unlike the
  // input module's gate, a missing manager blocks.
  static bool CanSendUIOperation();
  static void SubmitSelected();
  static void CancelSelected();
  static eng::Selectable* GetSelected();
  static void Select(eng::Selectable* selectable);
  static void NavigateUp();
  static void NavigateDown();
  static void NavigateLeft();
  static void NavigateRight();
  // False when the slot already holds this frame; otherwise claims it.
  static bool TryConsumeFrame(std::int64_t& slot);
  // Back to the process-start state (tests, a new engine).
  static void Reset();

 private:
  static eng::BaseEventData& EventData();
  static void Navigate(eng::Selectable* (eng::Selectable::*find)());
  static inline std::int64_t lastSubmitFrame_ = -1;
  static inline std::int64_t lastCancelFrame_ = -1;
};

class DirectionQuantizer {
 public:
  enum class Direction4 { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
  enum class Direction8 {
    None = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    LeftUp = 5,
    RightUp = 6,
    LeftDown = 7,
    RightDown = 8
  };
  // A vector exactly on a sector border goes to the earlier direction of
  // the order right, up, left, down (eight: right, right-up, up, ... right-down).
  static Direction4 Classify4(eng::Vec2 v);
  static Direction8 Classify8(eng::Vec2 v);
};

// Swipes: a drag that ends within a second of its start raises the action of
// its main direction.
class UIDragEventListener : public eng::Behaviour,
                            public eng::IBeginDragHandler,
                            public eng::IDragHandler,
                            public eng::IEndDragHandler {
 public:
  std::function<void()> onDragLeft, onDragRight, onDragUp, onDragDown;

  void OnBeginDrag(eng::PointerEventData& data) override;
  void OnDrag(eng::PointerEventData&) override {}
  void OnEndDrag(eng::PointerEventData& data) override;
  void DispatchSwipe(eng::Vec2 v);

 private:
  double beginTime_ = 0.0;
  eng::Vec2 beginPos_{0.0f, 0.0f};
};

}  // namespace qv
