/*
 * Steps the timed value changes an event list has started, drops finished or cancelled ones, and
 * starts new ones for floats, integers, angles and one world axis of a transform. A Change
 * function either writes the target at once or obtains a changer, gives it a getter and a setter,
 * tags it with the event group and appends it to the caller's list. From then on StepChanges moves
 * the value until the changer finishes or ClearGroupChanges recycles it by tag. The list belongs
 * to the caller, while the changers go back through Recycle.
 */
#include "barrage/event_walk.h"

#include <cmath>

#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv::EventWalk {

void StepChanges(std::vector<ValueChanger*>& changes) {
  const std::size_t count = changes.size();
  bool blanked = false;
  // A setter run by Step may start another change. With the count read first, that one waits for
  // the next call; the second bound covers a list that shrank meanwhile. Finished entries are
  // blanked rather than erased so the indices hold during the walk.
  for (std::size_t i = 0; i < count && i < changes.size(); ++i) {
    ValueChanger* t = changes[i];
    if (!t) continue;
    t->Step();
    if (t->IsFinished()) {
      t->Recycle();
      changes[i] = nullptr;
      blanked = true;
    }
  }
  if (blanked) StgMath::CompactList(&changes);
}

void ClearGroupChanges(std::vector<ValueChanger*>& changes, std::int32_t group) {
  bool removed = false;
  for (ValueChanger*& t : changes) {
    if (t && t->GetTag() == group) {
      t->Recycle();
      t = nullptr;
      removed = true;
    }
  }
  if (removed) StgMath::CompactList(&changes);
}

namespace {
bool Immediate(const BulletEventResultTemplate& r) { return r.changeMode == ChangeMode::Linear && r.changeTime == 1; }
}  // namespace

void ChangeFloat(std::vector<ValueChanger*>& changes, float& value, float target, const BulletEventResultTemplate& r,
                 std::int32_t group, std::function<void()> after) {
  if (Immediate(r)) {
    value = target;
    if (after) after();
    return;
  }
  // The changer keeps this raw pointer, so the value must stay at its address until the change
  // finishes or is cleared.
  float* p = &value;
  const bool plain = !after;
  auto* c = FloatValueChanger::Obtain();
  c->Setup([p] { return *p; }, target, r.changeMode, r.changeTime, r.calculateMode,
           [p, after = std::move(after)](float v) {
             *p = v;
             if (after) after();
           });
  // Set only when a write needs no follow-up; a change with a callback leaves it unset.
  if (plain) c->plainTarget = p;
  c->SetTag(group);
  changes.push_back(c);
}

void ChangeInt(std::vector<ValueChanger*>& changes, std::int32_t& value, std::int32_t target,
               const BulletEventResultTemplate& r, std::int32_t group, std::function<void()> after) {
  if (Immediate(r)) {
    value = target;
    if (after) after();
    return;
  }
  std::int32_t* p = &value;
  auto* c = IntValueChanger::Obtain();
  c->Setup([p] { return *p; }, target, r.changeMode, r.changeTime, r.calculateMode,
           [p, after = std::move(after)](std::int32_t v) {
             *p = v;
             if (after) after();
           });
  c->SetTag(group);
  changes.push_back(c);
}

void ChangeAngle(std::vector<ValueChanger*>& changes, float& value, float target, const BulletEventResultTemplate& r,
                 std::int32_t group) {
  if (Immediate(r)) {
    value = target;
    return;
  }
  float* p = &value;
  auto* c = AngleValueChanger::Obtain();
  c->Setup([p] { return *p; }, target, r.wrapDir, r.changeMode, r.changeTime, r.calculateMode,
           [p](float v) { *p = v; });
  c->plainTarget = p;
  c->SetTag(group);
  changes.push_back(c);
}

void ChangeAxis(std::vector<ValueChanger*>& changes, eng::Transform* t, bool x, const BulletEventResultTemplate& r,
                std::int32_t group) {
  const eng::Vec3 now = t->GetPosition();
  // The target is worked out once, from the position at the start; later movement does not shift
  // it.
  const float target =
      StgMath::ApplyChangeFloat(r.actionType, x ? now.x : now.y, r.posValue.GetValue(RTSubject::At({now.x, now.y})));
  eng::Ref<eng::Transform> ref(t);
  auto set = [ref, x](float v) {
    if (eng::Transform* tr = ref.Get()) {
      // The position is read again on each write and one axis replaced, so changes on x and y can
      // run side by side.
      eng::Vec3 q = tr->GetPosition();
      (x ? q.x : q.y) = v;
      tr->SetPosition(q);
    }
  };
  if (Immediate(r)) {
    set(target);
    return;
  }
  auto* c = FloatValueChanger::Obtain();
  c->Setup(
      [ref, x] {
        const eng::Transform* tr = ref.Get();
        if (!tr) return 0.0f;
        const eng::Vec3 q = tr->GetPosition();
        return x ? q.x : q.y;
      },
      target, r.changeMode, r.changeTime, r.calculateMode, set);
  c->SetTag(group);
  changes.push_back(c);
}

}  // namespace qv::EventWalk
