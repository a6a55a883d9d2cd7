/*
 * Steps coroutines across frames. Awaiting something inside a routine stores a RoutineWait in its
 * promise and suspends it; Pump tests that wait and calls Advance once it is met. Started routines
 * sit as entries in one scheduler, which RunPass walks in start order. Stopping only marks an
 * entry, and Compact erases marked ones when no stepping is under way, so a routine may start or
 * stop others, or itself, while it runs.
 */
#include "engine/routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace eng {

void AsyncOperation::Finish() {
  // Setting done_ before raising Completed means a handler that calls Finish again returns here,
  // so the event is not raised twice.
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  Completed.Invoke();
}

RoutineWait RoutineWait::Frame() {
  RoutineWait w;
  w.kind = Kind::Frame;
  w.frame = Time::FrameCount();
  return w;
}

RoutineWait RoutineWait::Scaled(float seconds) {
  RoutineWait w;
  w.kind = Kind::ScaledTime;
  // Negative times count as zero. Even a zero wait suspends, and Pump tests it again only on a
  // later pass. With the clock at 10.0, a wait of 0.5 ends on the first pass that reads 10.5 or
  // more.
  w.until = Time::ScaledTime() + std::max(0.0f, seconds);
  return w;
}

RoutineWait RoutineWait::Real(float seconds) {
  RoutineWait w;
  w.kind = Kind::RealTime;
  w.until = Time::RealtimeSinceStartup() + std::max(0.0f, seconds);
  return w;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    // Emptying the source keeps its destructor from destroying the same coroutine frame a second
    // time.
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Advance() {
  if (Done()) return false;
  auto& p = handle_.promise();
  // The old child and wait must go before the resume, because the body stores new ones while it
  // runs. If it ends instead, the wait stays None.
  p.child.reset();
  p.wait = RoutineWait{};
  handle_.resume();
  return !handle_.done();
}

const RoutineWait& Routine::CurrentWait() const {
  static const RoutineWait kNone;
  return handle_ ? handle_.promise().wait : kNone;
}

Routine* Routine::NestedChild() const { return handle_ ? handle_.promise().child.get() : nullptr; }

Routine Routine::TakeNestedChild() {
  if (!handle_ || !handle_.promise().child) return {};
  Routine out = std::move(*handle_.promise().child);
  handle_.promise().child.reset();
  handle_.promise().wait = RoutineWait{};
  return out;
}

// Runs inside the coroutine's own catch, so the bare throw rethrows the active exception to find
// its type. Nothing escapes: the routine then reaches its final suspend and counts as done, and a
// parent resumes as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine failed: {0}", e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown error");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait::Frame();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = RoutineWait::Scaled(w.seconds);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = RoutineWait::Real(w.seconds);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Until;
  wait.condition = std::move(w.condition);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Until;
  // Stored as an Until wait with the result negated, so Satisfied needs no separate case.
  wait.condition = [c = std::move(w.condition)] { return !c(); };
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Nested;
  // The promise owns the nested routine, so destroying the parent destroys the whole chain below
  // it.
  child = std::make_unique<Routine>(std::move(nested));
  return {};
}
std::suspend_always Routine::promise_type::await_transform(AsyncOperationPtr op) {
  wait = RoutineWait{};
  wait.kind = RoutineWait::Kind::Async;
  wait.operation = std::move(op);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(const RoutineWait& w) {
  wait = w;
  return {};
}

namespace {

bool Satisfied(const RoutineWait& w) {
  using K = RoutineWait::Kind;
  switch (w.kind) {
    // A routine that has not started yet also has kind None, which lets its first Pump run it.
    case K::None: return true;
    case K::Frame: return Time::FrameCount() > w.frame;
    case K::ScaledTime: return Time::ScaledTime() >= w.until;
    case K::RealTime: return Time::RealtimeSinceStartup() >= w.until;
    case K::Async: return !w.operation || w.operation->IsDone();
    case K::Until: return !w.condition || w.condition();
    case K::Nested: return false;
  }
  return true;
}

// Runs r while what it waits for is there. A nested routine starts at once and
// its parent resumes in the same pass when it ends; any other new wait ends
// this routine's pass. Returns false once r has ended.
bool Pump(Routine& r) {
  while (true) {
    if (r.Done()) return false;
    const RoutineWait& w = r.CurrentWait();
    if (w.kind == RoutineWait::Kind::Nested) {
      Routine* child = r.NestedChild();
      // True means the child still waits, so the parent does too. Example: a parent awaits B, and
      // B awaits NextFrame in frame 7. B starts in frame 7 and both hold; in frame 8 B ends, and
      // the parent's Advance follows in the same call.
      if (child && Pump(*child)) return true;
    } else if (!Satisfied(w)) {
      return true;
    }
    if (!r.Advance()) return false;
    if (r.CurrentWait().kind != RoutineWait::Kind::Nested) return true;
  }
}

// Held by unique_ptr so its address survives growth of the vector. hasOwner separates a routine
// that never had an owner from one whose owner reference has become null.
struct Entry {
  std::uint64_t id;
  Routine routine;
  Ref<Behaviour> owner;
  bool hasOwner;
  bool stopped = false;
};

struct Scheduler {
  std::vector<std::unique_ptr<Entry>> entries;
  std::uint64_t nextId = 0;
  int depth = 0;  // > 0 while routines are being stepped

  void Compact() {
    // Erasing an entry destroys its coroutine, which must not happen while that coroutine is on
    // the call stack. A counter is needed because Start can run inside a pass or inside another
    // Start.
    if (depth > 0) return;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->stopped; });
  }
};

Scheduler& Sched() {
  static Scheduler s;
  return s;
}

bool OwnerGone(const Entry& e) {
  if (!e.hasOwner) return false;
  Behaviour* b = e.owner.Get();
  // An inactive owner counts as gone, so RunPass ends the routine for good; reactivating the
  // object does not resume it.
  return !b || b->IsDestroying() || !b->GetGameObject()->ActiveInHierarchy();
}

}  // namespace

RoutineHandle Routines::Start(Routine routine, Behaviour* owner) {
  if (!routine.Valid() || routine.Done()) return {};
  if (owner) owner->ownsRoutines_ = true;
  auto& s = Sched();
  auto e = std::make_unique<Entry>(Entry{++s.nextId, std::move(routine), Ref<Behaviour>(owner), owner != nullptr});
  if (OwnerGone(*e)) {
    Log::Warn("Routine not started: its owner '{0}' is inactive or destroyed", owner->GetName());
    return {};
  }
  RoutineHandle handle{e->id};
  Entry* raw = e.get();
  // Added before the first step so that code in that step can already find the routine through
  // Stop or IsRunning. raw stays valid because depth holds back erasure.
  s.entries.push_back(std::move(e));
  ++s.depth;
  bool running = Pump(raw->routine);
  --s.depth;
  if (!running) raw->stopped = true;
  s.Compact();
  return handle;
}

void Routines::Stop(RoutineHandle handle) {
  auto& s = Sched();
  for (auto& e : s.entries)
    if (e->id == handle.id) e->stopped = true;
  s.Compact();
}

void Routines::StopAll(const Behaviour* owner) {
  auto& s = Sched();
  // The hasOwner test keeps a null argument from matching global routines.
  for (auto& e : s.entries)
    if (e->hasOwner && e->owner.Get() == owner) e->stopped = true;
  s.Compact();
}

bool Routines::IsRunning(RoutineHandle handle) {
  for (auto& e : Sched().entries)
    if (e->id == handle.id) return !e->stopped;
  return false;
}

int Routines::Count() {
  int n = 0;
  for (auto& e : Sched().entries) n += !e->stopped;
  return n;
}

void Routines::RunPass() {
  auto& s = Sched();
  ++s.depth;
  // Routines started during the pass already ran their first step.
  const std::size_t count = s.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Fetched by index each time, since a routine started during the step may reallocate the
    // vector.
    Entry* e = s.entries[i].get();
    if (e->stopped) continue;
    if (OwnerGone(*e)) {
      e->stopped = true;
      continue;
    }
    if (!Pump(e->routine)) e->stopped = true;
  }
  --s.depth;
  s.Compact();
}

void Routines::Clear() {
  auto& s = Sched();
  for (auto& e : s.entries) e->stopped = true;
  s.Compact();
}

}  // namespace eng
