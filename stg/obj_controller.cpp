#include "stg/obj_controller.h"

#include <string>

#include "engine/compact_slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_batch.h"
#include "engine/transform.h"
#include "stg/base_object.h"
#include "stg/bullet_force_field.h"
#include "stg/bullet_object.h"
#include "stg/effect_object.h"
#include "stg/emitter_object.h"
#include "stg/enemy_object.h"
#include "stg/item_object.h"
#include "stg/my_bullet_object_base.h"
#include "stg/my_plane_object.h"
#include "stg/obj_list_prefetch.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

std::string NameOf(const BaseObject* obj) {
  return obj->GetGameObject() ? obj->GetGameObject()->GetName() : std::string("?");
}

template <typename T>
bool Register(T* obj, ObjList<T>& list) {
  if (!obj) return false;
  BaseObject* base = obj;
  if (base->objIndex != -1) {
    eng::Log::Warn("ObjController: '{0}' is already registered at {1}; refused", NameOf(base), base->objIndex);
    return false;
  }
  base->objIndex = static_cast<std::int32_t>(list.items.size());
  list.items.push_back(obj);
  list.bounds.push_back(base->CurrentHitBound());
  if (base->HitTestsUseCollider()) base->hitBounds = &list.bounds;
  if (list.flies) {
    list.flights.emplace_back();
    base->flights = &list.flights;
  }
  ++list.liveCount;
  return true;
}

template <typename T>
bool Unregister(T* obj, ObjList<T>& list) {
  if (!obj) return false;
  BaseObject* base = obj;
  if (base->objIndex < 0) return false;
  const auto index = static_cast<std::size_t>(base->objIndex);
  if (index >= list.items.size() || list.items[index] != obj) {
    eng::Log::Warn("ObjController: slot {0} does not hold '{1}'; refused", base->objIndex, NameOf(base));
    return false;
  }
  base->Land();
  list.items[index] = nullptr;
  list.bounds[index] = HitBound::Never();
  base->objIndex = -1;
  base->hitBounds = nullptr;
  base->flights = nullptr;
  ++list.removedCount;
  --list.liveCount;
  return true;
}

constexpr std::size_t kFar = kPrefetchFar, kNear = kPrefetchNear, kNearest = kPrefetchNearest;

// One step of a flying object from its flight alone, the same sums as the
// object's own step: the move, the on-screen test, the hit bound and the
// drawn quad. False, with nothing written, when the step would not be plain
// (its life runs out, it leaves the screen, one of its events may happen):
// it then lands and takes it.
inline bool Move(Flight& f, HitBound& bound, float vx, float vy) {
  if (!f.Stays(vx, vy)) return false;
  const float x = (f.x + 0.0f) + vx, y = (f.y + 0.0f) + vy;
  f.x = x, f.y = y;
  --f.left;
  if (f.bounded) bound = HitBound::Circle(x, y, f.reach);
  f.shapeBehind = f.shaped;
  if (f.batch) {
    // A turn changes the whole matrix, as the listener would hear it.
    if (f.turned)
      f.batch->Turned(f.member);
    else
      f.batch->MovedTo(f.member, eng::Vec3(x, y, f.z) + eng::Vec3(0.0f));
  }
  return true;
}

// The headings of turning or accelerating flights, for their next steps.
// Once for a block of flights after their steps: the sines of each are
// independent, so the processor overlaps them.
constexpr std::size_t kHeadingBlock = 16;
void TakeHeadings(Flight* f, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j)
    if (f[j].TakesHeading()) {
      const eng::Vec2 h = StgMath::AngleToDirection(f[j].motion.NextDirection(f[j].mode & Flight::kTurns));
      f[j].motion.hx = h.x, f[j].motion.hy = h.y;
    }
}

inline bool Fly(Flight& f, HitBound& bound) {
  if (f.left <= 0) return false;
  if (!f.evented) return Move(f, bound, f.vx, f.vy);
  float vx = f.vx, vy = f.vy;
  // The events' step has checked the move stays on screen.
  if (!flightEventStep(f, vx, vy)) return false;
  f.vx = vx, f.vy = vy;
  return Move(f, bound, vx, vy);
}

// Ticks and, with refresh, places each object's hit shape right after its
// own tick while its data is still in the caches. Nothing ticked later in a
// step moves a bullet, so this equals refreshing them all after the ticks.
// A list that lets its objects fly advances them in the same walk, in list
// order, and only while the hit shapes are refreshed (their flights keep
// the bounds). Returns the slots walked: ticks may add to the list (and
// move its storage), and what they add waits for the next step.
template <typename T>
std::size_t TickList(ObjList<T>& list, bool refresh = false) {
  const std::size_t count = list.items.size();
  const bool flies = list.flies && refresh;
  // Only the objects that take their own step are read, so only theirs are asked for.
  auto walking = [&list, flies](std::size_t j) { return list.items[j] && !(flies && list.flights[j].Flying()); };
  // The modes of a block's flights before their steps (a step only clears
  // bits): a block where none turns or accelerates is not walked again.
  std::uint8_t modes = 0;
  constexpr std::uint8_t kHeaded = Flight::kTurns | Flight::kAccelerates;
  for (std::size_t i = 0; i < count; ++i) {
    if (flies) {
      if (i >= kHeadingBlock && i % kHeadingBlock == 0) {
        if (modes & kHeaded) TakeHeadings(&list.flights[i - kHeadingBlock], kHeadingBlock);
        modes = 0;
      }
      modes |= list.flights[i].mode;
    }
    if (i + kFar < count && walking(i + kFar)) PrefetchStepObject(list.items[i + kFar]);
    if (i + kNear < count && walking(i + kNear)) {
      const BaseObject* next = list.items[i + kNear];
      if (const eng::Transform* t = next->GetTransform()) PrefetchStepFields(t);
      if (refresh)
        if (const STGCollider* c = next->GetCollider()) PrefetchStepFields(c);
    }
    // A move tells the transform's listener (a sprite's renderer), whose
    // address is known once the transform has come in.
    if (i + kNearest < count && walking(i + kNearest))
      if (const eng::Transform* t = list.items[i + kNearest]->GetTransform())
        if (const void* heard = t->GetListener()) PrefetchLines(heard, 64);
    T* obj = list.items[i];
    if (!obj) continue;
    if (flies && list.flights[i].Flying() && Fly(list.flights[i], list.bounds[i])) continue;
    BaseObject* base = obj;
    base->Land();
    base->Tick();
    if (refresh && list.items[i] == obj) {
      obj->UpdateCollider();
      if (flies) base->TakeOff();
    }
  }
  if (flies && count > 0 && (modes & kHeaded)) {
    const std::size_t last = (count - 1) / kHeadingBlock * kHeadingBlock;
    TakeHeadings(&list.flights[last], count - last);
  }
  return count;
}

template <typename T>
void RefreshColliders(ObjList<T>& list, std::size_t from = 0) {
  const std::size_t count = list.items.size();
  for (std::size_t i = from; i < count; ++i) {
    if (i + kFar < count && list.items[i + kFar]) PrefetchHitFields(list.items[i + kFar]);
    if (i + kNear < count && list.items[i + kNear]) {
      const BaseObject* next = list.items[i + kNear];
      if (const STGCollider* c = next->GetCollider()) PrefetchStepFields(c);
      if (const eng::Transform* t = next->GetTransform()) PrefetchStepFields(t);
    }
    if (T* obj = list.items[i]) obj->UpdateCollider();
  }
}

template <typename T>
void CompactList(ObjList<T>& list) {
  if (list.removedCount <= 0) return;
  // Forward and in order: a bound moves down before its old slot is reused.
  eng::CompactSlots(list.items, [&list](T* obj, std::int32_t index) {
    BaseObject* base = obj;
    list.bounds[std::size_t(index)] = list.bounds[std::size_t(base->objIndex)];
    if (list.flies) list.flights[std::size_t(index)] = list.flights[std::size_t(base->objIndex)];
    base->objIndex = index;
  });
  list.bounds.resize(list.items.size());
  if (list.flies) list.flights.resize(list.items.size());
  list.removedCount = 0;
}

template <typename T>
void ReleaseAll(ObjList<T>& list) {
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (T* obj = list.items[i]) {
      BaseObject* base = obj;
      base->Despawn();
      base->Recycle();
    }
  }
}

template <typename T>
void ForgetAll(ObjList<T>& list) {
  for (T* obj : list.items)
    if (obj) {
      BaseObject* base = obj;
      base->Land();
      base->objIndex = -1;
      base->hitBounds = nullptr;
      base->flights = nullptr;
    }
  list.items.clear();
  list.bounds.clear();
  list.flights.clear();
}

}  // namespace

ObjController::~ObjController() {
  // Objects that outlive the stage must be free to register with the next one.
#define QV_OBJ_KIND_FORGET(kind, type, list) ForgetAll(list);
  QV_OBJ_KINDS(QV_OBJ_KIND_FORGET)
#undef QV_OBJ_KIND_FORGET
}

#define QV_OBJ_KIND_OPS(kind, type, list)                           \
  void ObjController::Add##kind(type* obj) { Register(obj, list); } \
  void ObjController::Remove##kind(type* obj) { Unregister(obj, list); }
QV_OBJ_KINDS(QV_OBJ_KIND_OPS)
#undef QV_OBJ_KIND_OPS

void ObjController::UpdateFrame() {
  childEmittersThisStep = 0;
  // Kinds later in this order see what earlier ones spawned in the same step:
  // an emitter's bullets move in the step they are fired.
  TickList(enemyList);
  TickList(planeList);
  TickList(playerBulletList);
  TickList(playerSideBulletList);
  TickList(emitterList);
  const bool bulletsRefreshed = collisionEnabled;
  const std::size_t bulletsTicked = TickList(bulletList, bulletsRefreshed);
  TickList(forceFieldList);
  TickList(itemList);
  TickList(effectList);

  if (collisionEnabled) {
    RefreshColliders(forceFieldList);
    RefreshColliders(bulletList, bulletsRefreshed ? bulletsTicked : 0);
    RefreshColliders(playerBulletList);
    RefreshColliders(playerSideBulletList);
    RefreshColliders(enemyList);
    RefreshColliders(planeList);
    RefreshColliders(itemList);
    RunCollisionChecks();
  }

  CompactList(enemyList);
  CompactList(planeList);
  CompactList(playerBulletList);
  CompactList(playerSideBulletList);
  CompactList(emitterList);
  CompactList(bulletList);
  CompactList(forceFieldList);
  CompactList(itemList);
  CompactList(effectList);
}

void ObjController::RunCollisionChecks() {
  const std::size_t fieldCount = forceFieldList.items.size();
  for (std::size_t i = 0; i < fieldCount; ++i)
    if (auto* field = dynamic_cast<ForceField*>(forceFieldList.items[i])) field->ApplyToBullets(bulletList);

  const std::size_t shotCount = playerBulletList.items.size();
  for (std::size_t i = 0; i < shotCount; ++i)
    if (auto* shot = playerBulletList.items[i]) shot->CancelBullets(bulletList);

  // Only the first registered plane is tested.
  if (!planeList.items.empty())
    if (auto* plane = planeList.items[0]) plane->CheckCollisions(bulletList, enemyList, itemList);

  const std::size_t enemyCount = enemyList.items.size();
  for (std::size_t i = 0; i < enemyCount; ++i)
    if (auto* enemy = enemyList.items[i]) enemy->CheckPlayerBulletHits(playerBulletList);
}

void ObjController::ReleaseAllEmitters() { ReleaseAll(emitterList); }
void ObjController::ReleaseAllBullets() { ReleaseAll(bulletList); }
void ObjController::ReleaseAllEffects() { ReleaseAll(effectList); }
void ObjController::ReleaseAllEnemies() { ReleaseAll(enemyList); }
void ObjController::ReleaseAllItems() { ReleaseAll(itemList); }
void ObjController::ReleaseAllPlayerBullets() {
  ReleaseAll(playerBulletList);
  ReleaseAll(playerSideBulletList);
}

}  // namespace qv
