/*
 * Keeps the table of live objects and drives their life cycle, the per-frame callbacks and the
 * scenes, all on one shared state reached through W(). An object gets a slot when it is
 * constructed; attaching a component or changing activity then leads to Awake and OnEnable, and
 * behaviours with per-frame callbacks join a list that the Run functions walk. RunStarts has to
 * come before the update passes, which skip behaviours that have not started. Destroy only queues,
 * and EndOfFrame deletes what was queued and closes the gaps in the lists.
 */
#include "engine/world.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/log.h"

namespace eng {
namespace {

// gen outlives the object: it stays when the slot is freed and grows when the slot is used again,
// so an old handle never matches the new occupant.
struct Slot {
  Object* object = nullptr;
  std::uint32_t gen = 0;
};

struct WorldState {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<std::uint32_t> freeSlots;

  // Behaviours whose class overrides a per-frame callback, in creation
  // order; null = removed. The others (play-field objects the stage ticks
  // itself, live or pooled) cost the frame passes nothing.
  std::vector<Behaviour*> frameList;
  // Set when an entry was nulled; CompactList removes the gaps at the end of the frame.
  bool frameListDirty = false;
  // The same for the application broadcasts.
  std::vector<Behaviour*> broadcastList;
  bool broadcastListDirty = false;
  // Held as Ref, so an object that was deleted in the meantime resolves to null and is not
  // destroyed twice.
  std::vector<Ref<Object>> pendingDestroy;

  // Depth of nested ActivationBatch scopes; Awake and OnEnable wait while it is above 0.
  int awakeSuspend = 0;
  std::vector<Ref<GameObject>> awaitingAwake;

  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  // Points into scenes and owns nothing. It can be null until NewObjectScene needs a scene, and
  // again when the last scene is unloaded.
  Scene* active = nullptr;
  Scene* building = nullptr;  // scene a builder is filling
  int nextSceneHandle = 1;
};

// Built on first use, so an object constructed during static initialisation still finds the table
// ready.
WorldState& W() {
  static WorldState state;
  return state;
}

template <typename Fn>
void Guarded(Component* c, const char* what, Fn&& fn) {
  // An exception from a callback is logged and ends here, so one failing component does not stop
  // the pass or leave a destroy half done.
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("{0} of '{1}' failed: {2}", what, c->GetGameObject() ? c->GetGameObject()->GetName() : "?", e.what());
  } catch (...) {
    Log::Error("{0} of '{1}' failed", what, c->GetGameObject() ? c->GetGameObject()->GetName() : "?");
  }
}

// Bits of Behaviour::callbacks_. The two masks choose the list: a class that overrides Update and
// OnApplicationQuit has 4 + 64 = 68 and lands in both frameList and broadcastList.
enum : std::uint8_t {
  kStart = 1,
  kFixedUpdate = 2,
  kUpdate = 4,
  kLateUpdate = 8,
  kFrameCallbacks = kStart | kFixedUpdate | kUpdate | kLateUpdate,
  kPause = 16,
  kFocus = 32,
  kQuit = 64,
  kBroadcasts = kPause | kFocus | kQuit,
};

// Casts by kind: dynamic_cast compares type names here, once per component
// on every activation and destroy.
Behaviour* AsBehaviour(Object* o) {
  return o && o->Kind() == ObjectKind::Behaviour ? static_cast<Behaviour*>(o) : nullptr;
}
// A behaviour is a component too, but Kind reports just the one value, so both have to be
// accepted.
Component* AsComponent(Object* o) {
  return o && (o->Kind() == ObjectKind::Component || o->Kind() == ObjectKind::Behaviour) ? static_cast<Component*>(o)
                                                                                         : nullptr;
}
GameObject* AsGameObject(Object* o) {
  return o && o->Kind() == ObjectKind::GameObject ? static_cast<GameObject*>(o) : nullptr;
}

// Behaviours created while a pass runs wait for the next one.
template <typename Fn>
void ForEachBehaviour(std::vector<Behaviour*>& list, Fn&& fn) {
  // The loop goes by index up to the starting size, because a callback may append and move the
  // vector's memory. Removal during a pass nulls the entry and does not erase it, so the positions
  // hold.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b) fn(b);
  }
}

}  // namespace

namespace detail {
Object* ResolveHandle(std::uint32_t slot, std::uint32_t gen) { return World::Resolve(slot, gen); }
}  // namespace detail

// ---------------------------------------------------------------- registry

Object::Object() { World::Register(this); }
// From here on handles to this object resolve to null.
Object::~Object() { World::Unregister(this); }

// Destroying an object flags only it; what is on and under it answers by
// looking up, so a holder of many pooled objects is not walked twice.
bool Object::InDestroyedTree() const {
  const GameObject* go = nullptr;
  if (kind_ == ObjectKind::GameObject)
    go = static_cast<const GameObject*>(this);
  else if (kind_ == ObjectKind::Component || kind_ == ObjectKind::Behaviour)
    go = static_cast<const Component*>(this)->GetGameObject();
  // Walks up from the object through its parents, so the cost is the depth of the tree. transform_
  // is tested because DestroyNow clears it just before deleting the object.
  for (; go;
       go = go->transform_ && go->transform_->GetParent() ? go->transform_->GetParent()->GetGameObject() : nullptr)
    if (go->treeDestroying_) return true;
  return false;
}

void World::Register(Object* o) {
  auto& w = W();
  std::uint32_t slot;
  if (!w.freeSlots.empty()) {
    // The slot freed last is reused first.
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(w.slots.size());
    w.slots.push_back(Slot{});
  }
  Slot& s = w.slots[slot];
  // Raised on each use of a slot: if slot 5 held generation 1 and was freed, the next object there
  // gets (5, 2) and the old handle (5, 1) resolves to null.
  ++s.gen;
  if (s.gen == 0) s.gen = 1;  // generation 0 means "no object"
  s.object = o;
  o->slot_ = slot;
  o->gen_ = s.gen;
}

void World::Unregister(Object* o) {
  auto& w = W();
  // Slot 0 marks an object that is not in the table, which makes a second call harmless.
  if (o->slot_ == 0 || o->slot_ >= w.slots.size()) return;
  Slot& s = w.slots[o->slot_];
  if (s.object != o) return;
  s.object = nullptr;
  w.freeSlots.push_back(o->slot_);
  o->slot_ = 0;
}

Object* World::Resolve(std::uint32_t slot, std::uint32_t gen) {
  auto& w = W();
  if (slot == 0 || slot >= w.slots.size()) return nullptr;
  const Slot& s = w.slots[slot];
  // A freed slot keeps its generation but has a null object, so old handles give null before the
  // slot is reused as well.
  return s.gen == gen ? s.object : nullptr;
}

// ---------------------------------------------------------------- life cycle

bool World::AwakeSuspended() { return W().awakeSuspend > 0; }
void World::SuspendAwake() { ++W().awakeSuspend; }

void World::ResumeAwake() {
  auto& w = W();
  // Only the end of the outermost batch delivers.
  if (--w.awakeSuspend > 0) return;
  // The list is moved out first, since the callbacks may open batches of their own and add to it.
  auto pending = std::move(w.awaitingAwake);
  w.awaitingAwake.clear();
  // An object can be listed several times, once per component attached in the batch. awoken_ and
  // enableDelivered_ keep the callbacks from running again, and objects that are gone or inactive
  // by now are skipped.
  for (auto& ref : pending)
    if (GameObject* go = ref.Get(); go && go->ActiveInHierarchy()) DeliverActivation(go);
}

void World::RememberForAwake(GameObject* go) { W().awaitingAwake.emplace_back(go); }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// GCC resolves a bound member pointer to the function the object's class
// would call; a class that kept the empty default needs no list.
std::uint8_t World::CallbacksOf(Behaviour* b) {
  using Plain = void (*)(Behaviour*);
  using WithFlag = void (*)(Behaviour*, bool);
  // Casting a member pointer bound to b gives the address of the function b's class would run;
  // casting the unbound one gives Behaviour's own. A difference means the class overrides it.
  std::uint8_t m = 0;
  if (Plain(b->*(&Behaviour::Start)) != Plain(&Behaviour::Start)) m |= kStart;
  if (Plain(b->*(&Behaviour::FixedUpdate)) != Plain(&Behaviour::FixedUpdate)) m |= kFixedUpdate;
  if (Plain(b->*(&Behaviour::Update)) != Plain(&Behaviour::Update)) m |= kUpdate;
  if (Plain(b->*(&Behaviour::LateUpdate)) != Plain(&Behaviour::LateUpdate)) m |= kLateUpdate;
  if (WithFlag(b->*(&Behaviour::OnApplicationPause)) != WithFlag(&Behaviour::OnApplicationPause)) m |= kPause;
  if (WithFlag(b->*(&Behaviour::OnApplicationFocus)) != WithFlag(&Behaviour::OnApplicationFocus)) m |= kFocus;
  if (Plain(b->*(&Behaviour::OnApplicationQuit)) != Plain(&Behaviour::OnApplicationQuit)) m |= kQuit;
  return m;
}
#pragma GCC diagnostic pop
#else
// Without that extension each behaviour counts as overriding everything. The lists grow longer and
// the empty defaults get called.
std::uint8_t World::CallbacksOf(Behaviour*) { return kFrameCallbacks | kBroadcasts; }
#endif

void World::ComponentAttached(GameObject* go, Component* c) {
  if (auto* b = AsBehaviour(c)) {
    auto& w = W();
    // Must wait until the object is fully constructed. Inside Behaviour's constructor the virtual
    // functions would still be Behaviour's own and no override would be seen.
    b->callbacks_ = CallbacksOf(b);
    if (b->callbacks_ & kFrameCallbacks) {
      // Remembering the position lets Unlist clear the entry without searching. The behaviour is
      // listed even while its object is inactive, as the passes test enableDelivered_ themselves.
      b->frameSlot_ = static_cast<std::int32_t>(w.frameList.size());
      w.frameList.push_back(b);
    }
    if (b->callbacks_ & kBroadcasts) {
      b->broadcastSlot_ = static_cast<std::int32_t>(w.broadcastList.size());
      w.broadcastList.push_back(b);
    }
  }
  // On an inactive object Awake waits until RefreshActive turns the object on.
  if (!go->ActiveInHierarchy()) return;
  if (AwakeSuspended()) {
    RememberForAwake(go);
    return;
  }
  // Awake may destroy the component, so it is looked up again before OnEnable.
  Ref<Component> ref(c);
  if (!c->awoken_) {
    // Set before the call, so that toggling the object from inside Awake does not run Awake a
    // second time.
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
  }
  if (auto* b = AsBehaviour(ref.Get()); b && b->enabled_ && !b->enableDelivered_ && go->ActiveInHierarchy()) {
    b->enableDelivered_ = true;
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
  }
}

// Awake (once) and OnEnable for the components of one object, in order.
void World::DeliverActivation(GameObject* go) {
  Ref<GameObject> self(go);
  // The size is read again each round, because a callback may attach components. Those were
  // already woken by ComponentAttached, and their flags make this loop pass over them.
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Ref<Component> ref(go->components_[i]);
    Component* c = ref.Get();
    if (!c || c->IsDestroying()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      Guarded(c, "Awake", [&] { c->Awake(); });
      // If the callback destroyed or switched off the object, the remaining components get their
      // turn at the next activation.
      if (!self || !go->ActiveInHierarchy()) return;
    }
    auto* b = AsBehaviour(ref.Get());
    if (b && b->enabled_ && !b->enableDelivered_) {
      b->enableDelivered_ = true;
      Guarded(b, "OnEnable", [&] { b->OnEnable(); });
      if (!self || !go->ActiveInHierarchy()) return;
    }
  }
}

void World::DeliverDeactivation(GameObject* go) {
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    auto* b = AsBehaviour(go->components_[i]);
    // OnDisable goes only to behaviours that had OnEnable, so the two stay paired.
    if (b && b->enableDelivered_) {
      b->enableDelivered_ = false;
      if (b->ownsRoutines_) Routines::StopAll(b);
      Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
  }
}

// Recomputes active-in-hierarchy for go and its subtree and delivers the
// callbacks of every change.
void World::RefreshActive(GameObject* go) {
  Transform* parent = go->transform_->GetParent();
  // A root has no parent to switch it off and depends on its own flag alone.
  bool parentActive = parent ? parent->GetGameObject()->activeInHierarchy_ : true;
  bool now = parentActive && go->activeSelf_;
  // The children depend on this object through this value alone, so when it stays the same the
  // whole subtree is already right.
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  // The watch hook runs before the callbacks and sees the new active state.
  for (Component* c : go->components_)
    if (c->watchesActivation_ && Component::ActivationWatch) Component::ActivationWatch(c);
  Ref<GameObject> self(go);
  if (now) {
    if (AwakeSuspended())
      RememberForAwake(go);
    else
      DeliverActivation(go);
  } else {
    DeliverDeactivation(go);
  }
  if (!self) return;
  // The children are taken first, as the callbacks may reparent or destroy
  // them; a few fit on the stack, so pooled objects toggle without allocating.
  const auto& kids = go->transform_->children_.Dense();
  constexpr std::size_t kOnStack = 8;
  std::array<Ref<GameObject>, kOnStack> few;
  std::vector<Ref<GameObject>> many;
  const std::size_t n = kids.size();
  if (n > kOnStack) many.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (n > kOnStack)
      many.emplace_back(kids[i]->GetGameObject());
    else
      few[i] = Ref<GameObject>(kids[i]->GetGameObject());
  }
  // Looked up again for each child: one that an earlier callback destroyed or moved to another
  // parent is skipped. A child whose own activeSelf_ is false stays inactive, and the walk ends at
  // it.
  for (std::size_t i = 0; i < n; ++i)
    if (GameObject* child = (n > kOnStack ? many[i] : few[i]).Get();
        child && child->transform_->GetParent() == go->transform_)
      RefreshActive(child);
}

void World::SetBehaviourEnabled(Behaviour* b, bool enabled) {
  if (b->enabled_ == enabled) return;
  b->enabled_ = enabled;
  GameObject* go = b->GetGameObject();
  // On an inactive object just the flag changes; DeliverActivation reads it when the object is
  // switched on.
  if (!go || !go->ActiveInHierarchy() || AwakeSuspended()) return;
  if (enabled) {
    if (!b->awoken_) {
      b->awoken_ = true;
      Guarded(b, "Awake", [&] { b->Awake(); });
    }
    // enabled_ is tested again because Awake may have switched the behaviour off.
    if (b->enabled_ && !b->enableDelivered_) {
      b->enableDelivered_ = true;
      Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    }
  } else if (b->enableDelivered_) {
    b->enableDelivered_ = false;
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
  }
}

const std::vector<Ref<Object>>& World::PendingDestroys() { return W().pendingDestroy; }

// The object stays usable until EndOfFrame, but is marked at once, so a second request is ignored
// and VisitTree and DeliverActivation pass it over.
void World::DestroyLater(Object* o) {
  if (!o || o->IsDestroying()) return;
  o->destroying_ = true;
  W().pendingDestroy.emplace_back(o);
}

namespace {
// A holder with many pooled objects outgrows the caches. The parts of one
// pooled instance are made together, its transform first, and the next
// child is most often the next instance: a few children ahead, ask for the
// whole run of memory up to the next child (only the transform when that is
// far away); then, as each link comes in, for the object and for its
// blocks on the heap.
constexpr std::size_t kAheadFar = 4, kAheadMid = 2, kAheadNear = 1;
constexpr std::uintptr_t kLine = 64, kRunMax = 4096;

// Asks for the cache lines from t up to next. With t at 0x1010 and next at 0x1200 it starts at
// 0x1000 and asks for 8 lines. When next is null, lies below t or is more than 4096 bytes away,
// only the transform itself is fetched. Prefetching is a hint and changes no result.
void PrefetchRun(const Transform* t, const Transform* next) {
  const auto from = reinterpret_cast<std::uintptr_t>(t) & ~(kLine - 1);
  auto to = reinterpret_cast<std::uintptr_t>(next);
  if (to <= from || to - from > kRunMax) to = reinterpret_cast<std::uintptr_t>(t) + sizeof(Transform);
  for (std::uintptr_t at = from; at < to; at += kLine) __builtin_prefetch(reinterpret_cast<const void*>(at));
}

// Reads t itself, so it is called for a child whose transform was asked for two rounds earlier.
// The first and last byte cover both ends of the object.
void PrefetchObject(const Transform* t) {
  const auto* go = reinterpret_cast<const unsigned char*>(t->GetGameObject());
  __builtin_prefetch(go);
  __builtin_prefetch(go + sizeof(GameObject) - 1);
}

// Reads the game object, which PrefetchObject asked for one round earlier.
void PrefetchHeapParts(const Transform* t) {
  const GameObject* go = t->GetGameObject();
  __builtin_prefetch(go->Components().data());
  __builtin_prefetch(go->GetName().data());
}
}  // namespace

namespace {
// Nulls the entry and leaves the size alone, as a pass may be walking the list right now. A slot
// of -1 means the behaviour is not listed.
void Unlist(std::vector<Behaviour*>& list, std::int32_t& slot, bool& dirty, Behaviour* b) {
  if (slot < 0) return;
  if (static_cast<std::size_t>(slot) < list.size() && list[slot] == b) list[slot] = nullptr;
  slot = -1;
  dirty = true;
}

// Keeps the order and rewrites the stored positions: [A, null, C] becomes [A, C] and C's slot goes
// from 2 to 1. It must not run while a pass walks the list.
void CompactList(std::vector<Behaviour*>& list, bool& dirty, std::int32_t Behaviour::*slot) {
  if (!dirty) return;
  std::erase(list, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<std::int32_t>(i);
  dirty = false;
}
}  // namespace

// Has to run before the behaviour is deleted, or the lists would keep a dangling pointer.
void World::RemoveBehaviour(Component* c) {
  auto* b = AsBehaviour(c);
  if (!b) return;
  auto& w = W();
  Unlist(w.frameList, b->frameSlot_, w.frameListDirty, b);
  Unlist(w.broadcastList, b->broadcastSlot_, w.broadcastListDirty, b);
  if (b->ownsRoutines_) Routines::StopAll(b);
}

void World::DestroyNow(Object* o) {
  if (!o) return;
  if (auto* go = AsGameObject(o)) {
    if (go->transform_ == nullptr) return;  // already torn down
    Ref<GameObject> self(go);
    go->destroying_ = true;
    // This is the flag InDestroyedTree looks for on the way up, so everything below answers yes
    // without being marked.
    go->treeDestroying_ = true;
    ++detail::treeDestroysRunning;
    // Lowers the counter on each way out of this branch, including the early return after
    // OnDisable.
    struct Done {
      ~Done() { --detail::treeDestroysRunning; }
    } done;
    if (go->activeInHierarchy_) {
      DeliverDeactivation(go);
      // An OnDisable callback may itself have destroyed this object.
      if (!self) return;
    }
    // Children go first, so a parent's OnDestroy still sees its siblings but
    // no longer its children.
    const ObjectList<Transform>& children = go->transform_->children_;
    const std::vector<Transform*>& slots = children.Dense();
    // Tests for emptiness and does not count, because callbacks may add or remove children. Each
    // call below detaches its child from this list, which moves the loop on.
    while (!children.Empty()) {
      const std::size_t n = slots.size();
      if (n > kAheadFar && slots[n - 1 - kAheadFar]) PrefetchRun(slots[n - 1 - kAheadFar], slots[n - kAheadFar]);
      if (n > kAheadMid && slots[n - 1 - kAheadMid]) PrefetchObject(slots[n - 1 - kAheadMid]);
      if (n > kAheadNear && slots[n - 1 - kAheadNear]) PrefetchHeapParts(slots[n - 1 - kAheadNear]);
      DestroyNow(children.Back()->GetGameObject());
    }
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i];
      // OnDestroy is kept from components that never woke. It runs for all the others before the
      // first one is deleted, so they can still reach each other.
      if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    if (go->transform_->parent_)
      go->transform_->DetachFromParentList();
    else if (go->scene_)
      RemoveRoot(go->scene_, go);
    go->transform_->parent_ = nullptr;
    // Deleted in reverse order, which leaves the transform for last, as CreateWith put it at the
    // front.
    for (auto it = go->components_.rbegin(); it != go->components_.rend(); ++it) {
      RemoveBehaviour(*it);
      delete *it;
    }
    go->components_.clear();
    go->transform_ = nullptr;
    delete go;
    return;
  }
  auto* c = AsComponent(o);
  if (!c) return;
  GameObject* go = c->GetGameObject();
  // An object cannot exist without its transform. The mark DestroyLater may have set is taken
  // back, so the transform does not look doomed.
  if (go && c == go->transform_) {
    Log::Error("Destroying the transform of '{0}' is not allowed; destroy the object instead", go->GetName());
    c->destroying_ = false;
    return;
  }
  c->destroying_ = true;
  if (auto* b = AsBehaviour(c); b && b->enableDelivered_) {
    b->enableDelivered_ = false;
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
  }
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  RemoveBehaviour(c);
  // Taken off the object only after OnDisable and OnDestroy, which can still find the component
  // there.
  if (go) std::erase(go->components_, c);
  delete c;
}

// ---------------------------------------------------------------- frame passes

void World::RunStarts() {
  ForEachBehaviour(W().frameList, [](Behaviour* b) {
    if (b->enableDelivered_ && !b->started_) {
      // Set for listed behaviours without a Start as well, since the update passes below demand
      // it.
      b->started_ = true;
      if (b->callbacks_ & kStart) Guarded(b, "Start", [&] { b->Start(); });
    }
  });
}

void World::RunFixedUpdate() {
  ForEachBehaviour(W().frameList, [](Behaviour* b) {
    // enableDelivered_ is tested and not enabled_, so no update arrives before OnEnable or after
    // OnDisable.
    if ((b->callbacks_ & kFixedUpdate) && b->enableDelivered_ && b->started_)
      Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
  });
}

void World::RunUpdate() {
  ForEachBehaviour(W().frameList, [](Behaviour* b) {
    if ((b->callbacks_ & kUpdate) && b->enableDelivered_ && b->started_) Guarded(b, "Update", [&] { b->Update(); });
  });
}

void World::RunLateUpdate() {
  ForEachBehaviour(W().frameList, [](Behaviour* b) {
    if ((b->callbacks_ & kLateUpdate) && b->enableDelivered_ && b->started_)
      Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
  });
}

void World::BroadcastPause(bool paused) {
  ForEachBehaviour(W().broadcastList, [&](Behaviour* b) {
    // started_ is not tested here: a behaviour that overrides only broadcasts is not in frameList,
    // so RunStarts never marks it.
    if ((b->callbacks_ & kPause) && b->enableDelivered_)
      Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  });
}

void World::BroadcastFocus(bool focused) {
  ForEachBehaviour(W().broadcastList, [&](Behaviour* b) {
    if ((b->callbacks_ & kFocus) && b->enableDelivered_)
      Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
  });
}

void World::BroadcastQuit() {
  ForEachBehaviour(W().broadcastList, [](Behaviour* b) {
    if ((b->callbacks_ & kQuit) && b->enableDelivered_)
      Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  });
}

void World::EndOfFrame() {
  auto& w = W();
  // Destroys may queue more destroys; run until none are left.
  while (!w.pendingDestroy.empty()) {
    // The batch is moved out because DestroyNow runs callbacks that may append to pendingDestroy.
    auto batch = std::move(w.pendingDestroy);
    w.pendingDestroy.clear();
    for (auto& ref : batch)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
  // Done after the destroys, so that the gaps they leave are closed in the same frame.
  CompactList(w.frameList, w.frameListDirty, &Behaviour::frameSlot_);
  CompactList(w.broadcastList, w.broadcastListDirty, &Behaviour::broadcastSlot_);
}

// ---------------------------------------------------------------- scenes

std::vector<std::unique_ptr<Scene>>& World::Scenes() { return W().scenes; }
// Returns the pointer by reference, so callers can assign to it. No ActiveSceneChanged event is
// raised by that.
Scene*& World::ActiveScene() { return W().active; }
Scene*& World::BuildingScene() { return W().building; }

// Made on first request and kept outside the scenes list, so unloading the listed scenes does not
// touch its objects.
Scene* World::PersistentScene() {
  auto& w = W();
  if (!w.persistent) {
    w.persistent = std::make_unique<Scene>();
    w.persistent->name_ = "DontDestroyOnLoad";
    w.persistent->handle_ = w.nextSceneHandle++;
    w.persistent->loaded_ = true;
    w.persistent->persistent_ = true;
  }
  return w.persistent.get();
}

// The new scene is not marked loaded; that is up to the caller, as NewObjectScene shows.
Scene* World::CreateScene(const std::string& name) {
  auto& w = W();
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->handle_ = w.nextSceneHandle++;
  Scene* raw = s.get();
  w.scenes.push_back(std::move(s));
  return raw;
}

Scene* World::NewObjectScene() {
  auto& w = W();
  // A scene under construction comes before the active one, so that what a builder creates lands
  // in its own scene.
  if (w.building) return w.building;
  if (!w.active) {
    w.active = CreateScene("Untitled");
    w.active->loaded_ = true;
  }
  return w.active;
}

void World::AddRoot(Scene* s, GameObject* go) {
  s->roots_.push_back(go);
  go->scene_ = s;
}

void World::RemoveRoot(Scene* s, GameObject* go) {
  // From the back: unloading a scene removes the last root first. Roots stay
  // a plain list, as callers keep the one GetRootGameObjects gives.
  auto it = std::find(s->roots_.rbegin(), s->roots_.rend(), go);
  // A reverse iterator's base lies one element further on, so it is advanced first to erase the
  // element that was found.
  if (it != s->roots_.rend()) s->roots_.erase(std::next(it).base());
}

// The root lists are left alone, so a caller moving a root has to pair this with RemoveRoot and
// AddRoot, as DontDestroyOnLoad does.
void World::MoveToScene(GameObject* go, Scene* s) {
  // Only the scene pointer of the whole subtree changes.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = s;
    Transform* t = g->transform_;
    // Slots can hold null entries where children were removed.
    for (Transform* c : t->children_.Slots())
      if (c) stack.push_back(c->GetGameObject());
  }
}

void World::UnloadScene(Scene* s) {
  auto& w = W();
  // Cleared first, so that searches made by OnDestroy callbacks no longer visit this scene.
  s->loaded_ = false;
  while (!s->roots_.empty()) DestroyNow(s->roots_.back());
  SceneManager::SceneUnloaded.Invoke(s);
  auto it = std::find_if(w.scenes.begin(), w.scenes.end(), [&](auto& p) { return p.get() == s; });
  // Keeps the scene alive to the end of the function, since ActiveSceneChanged still hands out s
  // after it left the list.
  std::unique_ptr<Scene> keep;
  if (it != w.scenes.end()) {
    keep = std::move(*it);
    w.scenes.erase(it);
  }
  if (w.active == s) {
    w.active = w.scenes.empty() ? nullptr : w.scenes.front().get();
    SceneManager::ActiveSceneChanged.Invoke(s, w.active);
  }
}

void World::Reset() {
  auto& w = W();
  while (!w.scenes.empty()) UnloadScene(w.scenes.back().get());
  if (w.persistent) {
    while (!w.persistent->roots_.empty()) DestroyNow(w.persistent->roots_.back());
    w.persistent.reset();
  }
  // Runs the destroys that OnDestroy callbacks queued during the unloading, before the lists are
  // emptied. The slot table and the scene handle counter are not reset, so handles from before do
  // not match later objects.
  EndOfFrame();
  w.frameList.clear();
  w.broadcastList.clear();
  w.pendingDestroy.clear();
  w.awaitingAwake.clear();
  w.awakeSuspend = 0;
  w.active = nullptr;
  w.building = nullptr;
}

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(std::string name, Scene* scene) {
  return CreateWith(std::move(name), scene, std::make_unique<Transform>());
}

// Takes over the transform and returns an object that lives until DestroyNow deletes it. A null
// scene means the one NewObjectScene picks.
GameObject* GameObject::CreateWith(std::string name, Scene* scene, std::unique_ptr<Transform> transform) {
  auto* go = new GameObject();
  go->SetName(std::move(name));
  Transform* t = transform.release();
  t->gameObject_ = go;
  t->transform_ = t;
  // Counted as awake from the start, so Awake is never called on the transform, but OnDestroy is.
  t->awoken_ = true;
  go->transform_ = t;
  go->components_.push_back(t);
  World::AddRoot(scene ? scene : World::NewObjectScene(), go);
  return go;
}

GameObject::~GameObject() = default;

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.release();
  // Both links have to be set before ComponentAttached, which may run Awake at once. The object
  // owns the component from here on.
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  components_.push_back(raw);
  World::ComponentAttached(this, raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Set before RefreshActive, which reads it to work out the new state. Under an inactive parent
  // only this flag changes.
  activeSelf_ = active;
  World::RefreshActive(this);
}

// Hold one of these while building a tree: objects activated inside the scope get Awake and
// OnEnable when it ends, with their components in place.
ActivationBatch::ActivationBatch() { World::SuspendAwake(); }
ActivationBatch::~ActivationBatch() { World::ResumeAwake(); }

void Destroy(Object* object) { World::DestroyLater(object); }
void DestroyImmediate(Object* object) { World::DestroyNow(object); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves with its root, even when a child was passed in.
  GameObject* root = object->GetTransform()->GetRoot()->GetGameObject();
  Scene* target = World::PersistentScene();
  if (root->GetScene() == target) return;
  World::RemoveRoot(root->GetScene(), root);
  World::AddRoot(target, root);
  // AddRoot changed the scene of the root alone; this does the same for its descendants.
  World::MoveToScene(root, target);
}

// Finds active objects only, and gives the first match in scene and tree order, or null.
GameObject* FindGameObject(std::string_view name) {
  GameObject* found = nullptr;
  detail::VisitObjects(false, [&](GameObject* go) {
    if (go->GetName() == name) found = go;
    return found != nullptr;
  });
  return found;
}

namespace detail {
namespace {
// Visits a parent before its children, and returns true once fn asks to stop. An object that is
// being destroyed, or is inactive when those are not wanted, hides its whole subtree.
bool VisitTree(GameObject* go, bool includeInactive, const std::function<bool(GameObject*)>& fn) {
  if (go->IsDestroying()) return false;
  if (!includeInactive && !go->ActiveInHierarchy()) return false;
  if (fn(go)) return true;
  Transform* t = go->GetTransform();
  for (int i = 0; i < t->GetChildCount(); ++i)
    if (VisitTree(t->GetChild(i)->GetGameObject(), includeInactive, fn)) return true;
  return false;
}
}  // namespace

void VisitObjects(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
  // Collected first, since fn may create or unload scenes and change the list. The scene being
  // built is included before it is loaded, and the persistent scene comes last.
  std::vector<Scene*> scenes;
  for (auto& s : World::Scenes())
    if (s->IsLoaded() || s.get() == W().building) scenes.push_back(s.get());
  if (W().persistent) scenes.push_back(W().persistent.get());
  for (Scene* s : scenes) {
    auto roots = s->GetRootGameObjects();  // copy: fn may create objects
    for (GameObject* go : roots)
      if (VisitTree(go, includeInactive, fn)) return;
  }
}
}  // namespace detail

// ---------------------------------------------------------------- Component / Behaviour

void Behaviour::SetEnabled(bool enabled) { World::SetBehaviourEnabled(this, enabled); }

// Reads the flags only, so inside an ActivationBatch it can be true before OnEnable has run.
bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

// The behaviour is passed as the owner, by which StopAll finds the routine when the behaviour is
// deactivated or destroyed.
RoutineHandle Behaviour::StartRoutine(Routine routine) { return Routines::Start(std::move(routine), this); }
void Behaviour::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
void Behaviour::StopAllRoutines() { Routines::StopAll(this); }

}  // namespace eng
