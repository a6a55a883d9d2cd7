/*
 * Sends submit, cancel and navigation to whichever control is selected, and turns vectors into
 * directions. Submit and cancel pass the panel manager's gate, then a frame slot of their own, and
 * then need a selected control to receive the shared event record. Navigation passes the same gate
 * but has no frame slot, so several moves can happen in one frame. Swipes run apart from this: the
 * drag start stores time and position, and the drag end hands the difference to the four-way
 * classifier, which picks the action.
 */
#include "menus/ui_event_helper.h"

#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "presentation/ui_mgr.h"

namespace qv {

namespace {

// Made for the event system current at first use and kept afterwards.
std::unique_ptr<eng::BaseEventData>& SharedData() {
  static std::unique_ptr<eng::BaseEventData> data;
  return data;
}

// Dereferences the shared record without a check, so callers must run EventData() first to create
// it.
void SendToSelected(bool submit) {
  eng::Selectable* sel = UIEventHelper::GetSelected();
  if (!sel) return;
  eng::GameObject* go = sel->GetGameObject();
  eng::BaseEventData& data = *SharedData();
  if (submit) {
    eng::ExecuteEvents::Execute<eng::ISubmitHandler>(go, data, &eng::ISubmitHandler::OnSubmit);
  } else {
    eng::ExecuteEvents::Execute<eng::ICancelHandler>(go, data, &eng::ICancelHandler::OnCancel);
  }
}

// Cosines of half a sector: four directions span 90 degrees each, so 45 to either side; eight span
// 45 each, so 22.5.
constexpr float kCos45 = 0.70710678f;
constexpr float kCos22_5 = 0.92387953f;

}  // namespace

eng::BaseEventData& UIEventHelper::EventData() {
  auto& data = SharedData();
  if (!data) data = std::make_unique<eng::BaseEventData>(eng::EventSystem::current());
  return *data;
}

bool UIEventHelper::CanSendUIOperation() {
  UIMgr* mgr = UIMgr::PeekInstance();
  return mgr && mgr->CurrentPanelAcceptsInput();
}

bool UIEventHelper::TryConsumeFrame(std::int64_t& slot) {
  const auto frame = static_cast<std::int64_t>(eng::Time::FrameCount());
  if (slot == frame) return false;
  slot = frame;
  return true;
}

void UIEventHelper::SubmitSelected() {
  // The gate comes first so that a blocked call does not use up the frame. A call with nothing
  // selected does use it up.
  if (!CanSendUIOperation() || !TryConsumeFrame(lastSubmitFrame_)) return;
  EventData();
  SendToSelected(true);
}

void UIEventHelper::CancelSelected() {
  if (!CanSendUIOperation() || !TryConsumeFrame(lastCancelFrame_)) return;
  EventData();
  SendToSelected(false);
}

eng::Selectable* UIEventHelper::GetSelected() {
  eng::EventSystem* es = eng::EventSystem::current();
  eng::GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
  return go ? go->GetComponent<eng::Selectable>() : nullptr;
}

// A null target leaves the selection as it was, so navigating where there is no neighbour stays
// put.
void UIEventHelper::Select(eng::Selectable* selectable) {
  eng::EventSystem* es = eng::EventSystem::current();
  if (selectable && es) es->SetSelectedGameObject(selectable->GetGameObject());
}

void UIEventHelper::Navigate(eng::Selectable* (eng::Selectable::*find)()) {
  if (!CanSendUIOperation()) return;
  eng::Selectable* sel = GetSelected();
  if (!sel) return;
  Select((sel->*find)());
}

void UIEventHelper::NavigateUp() { Navigate(&eng::Selectable::FindSelectableOnUp); }
void UIEventHelper::NavigateDown() { Navigate(&eng::Selectable::FindSelectableOnDown); }
void UIEventHelper::NavigateLeft() { Navigate(&eng::Selectable::FindSelectableOnLeft); }
void UIEventHelper::NavigateRight() { Navigate(&eng::Selectable::FindSelectableOnRight); }

void UIEventHelper::Reset() {
  // No frame count equals -1, so the next call is accepted even in the current frame. Dropping the
  // record makes the next send build one for the event system current then.
  lastSubmitFrame_ = -1;
  lastCancelFrame_ = -1;
  SharedData().reset();
}

namespace {

template <typename D>
struct Sector {
  eng::Vec2 dir;
  D out;
};

// The first direction whose dot product with the unit vector reaches the
// threshold; a hair of slack keeps an exact border from being lost to rounding.
template <typename D, std::size_t N>
D Classify(eng::Vec2 v, const Sector<D> (&order)[N], float threshold) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Catches the zero vector before the division below.
  if (len < 1e-5f) return D::None;
  const eng::Vec2 u = v / len;
  for (const auto& s : order)
    if (glm::dot(u, s.dir) >= threshold - 1e-6f) return s.out;
  return D::None;
}

}  // namespace

DirectionQuantizer::Direction4 DirectionQuantizer::Classify4(eng::Vec2 v) {
  using D = Direction4;
  // The order settles ties: (1, 1) has a dot product of 0.7071 with both Right and Up, and Right
  // is tested first.
  static constexpr Sector<D> kOrder[] = {{{1, 0}, D::Right}, {{0, 1}, D::Up}, {{-1, 0}, D::Left}, {{0, -1}, D::Down}};
  return Classify(v, kOrder, kCos45);
}

DirectionQuantizer::Direction8 DirectionQuantizer::Classify8(eng::Vec2 v) {
  using D = Direction8;
  // For example, (2, 1) becomes about (0.894, 0.447). Right gives 0.894, below 0.924; RightUp
  // gives 0.949 and is chosen.
  static constexpr Sector<D> kOrder[] = {
      {{1, 0}, D::Right}, {{kCos45, kCos45}, D::RightUp},    {{0, 1}, D::Up},    {{-kCos45, kCos45}, D::LeftUp},
      {{-1, 0}, D::Left}, {{-kCos45, -kCos45}, D::LeftDown}, {{0, -1}, D::Down}, {{kCos45, -kCos45}, D::RightDown}};
  return Classify(v, kOrder, kCos22_5);
}

void UIDragEventListener::OnBeginDrag(eng::PointerEventData& data) {
  beginTime_ = eng::Time::RealtimeSinceStartup();
  beginPos_ = data.position;
}

void UIDragEventListener::OnEndDrag(eng::PointerEventData& data) {
  if (eng::Time::RealtimeSinceStartup() - beginTime_ < 1.0) DispatchSwipe(data.position - beginPos_);
}

void UIDragEventListener::DispatchSwipe(eng::Vec2 v) {
  // A pointer avoids copying the function, and stays null for a drag without direction. An action
  // nobody set is skipped too.
  const std::function<void()>* action = nullptr;
  switch (DirectionQuantizer::Classify4(v)) {
    case DirectionQuantizer::Direction4::Left: action = &onDragLeft; break;
    case DirectionQuantizer::Direction4::Right: action = &onDragRight; break;
    case DirectionQuantizer::Direction4::Up: action = &onDragUp; break;
    case DirectionQuantizer::Direction4::Down: action = &onDragDown; break;
    case DirectionQuantizer::Direction4::None: break;
  }
  if (action && *action) (*action)();
}

}  // namespace qv
