#pragma once
// The stage's registry of live play-field objects, one list per kind, and the
// only thing that advances them. Once per stage step: tick every list in a
// fixed order of kinds, refresh the hit shapes, run the collision pass, then
// compact the lists (keeping their order).
//
// Removal only blanks a slot, so indices stay valid during the step; other
// code may walk the lists but must skip null slots and never add or remove
// entries itself. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stg/hit_bound.h"
#include "stg/obj_kinds.h"
#include "stg/obj_list.h"

namespace qv {

class BaseObject;
#define QV_OBJ_KIND_DECLARE(kind, type, list) class type;
QV_OBJ_KINDS(QV_OBJ_KIND_DECLARE)
#undef QV_OBJ_KIND_DECLARE

class ObjController {
 public:
  // Enemy bullets fly; everything else takes its own steps.
  ObjController() { bulletList.flies = true; }
  ~ObjController();
  ObjController(const ObjController&) = delete;
  ObjController& operator=(const ObjController&) = delete;

  // One list per kind (stg/obj_kinds.h), in the table's order.
#define QV_OBJ_KIND_LIST(kind, type, list) ObjList<type> list;
  QV_OBJ_KINDS(QV_OBJ_KIND_LIST)
#undef QV_OBJ_KIND_LIST
  bool collisionEnabled = true;
  // Bound child emitters started since this step began; the barrage code
  // caps them per step.
  std::int32_t childEmittersThisStep = 0;

  // Adding an object that is already registered (here or in another list)
  // is refused; removing one whose slot does not hold it is refused.
  // AddEmitter/RemoveEmitter, AddBullet/RemoveBullet, ... one pair per kind.
#define QV_OBJ_KIND_OPS(kind, type, list) \
  void Add##kind(type* obj);              \
  void Remove##kind(type* obj);
  QV_OBJ_KINDS(QV_OBJ_KIND_OPS)
#undef QV_OBJ_KIND_OPS

  // One stage step.
  void UpdateFrame();
  void RunCollisionChecks();

  const ObjList<EmitterObject>& GetEmitters() const { return emitterList; }
  const ObjList<BulletObject>& GetBullets() const { return bulletList; }
  const ObjList<MyBulletObjectBase>& GetPlayerBullets() const { return playerBulletList; }
  const ObjList<BulletObject>& GetPlayerSideBullets() const { return playerSideBulletList; }
  const ObjList<EffectObject>& GetEffects() const { return effectList; }
  const ObjList<EnemyObject>& GetEnemies() const { return enemyList; }
  const ObjList<ItemObject>& GetItems() const { return itemList; }
  std::int32_t GetEmitterCount() const { return emitterList.liveCount; }
  std::int32_t GetEffectCount() const { return effectList.liveCount; }
  std::int32_t GetItemCount() const { return itemList.liveCount; }
  std::int32_t GetTotalBulletCount() const {
    return bulletList.liveCount + forceFieldList.liveCount + playerBulletList.liveCount +
           playerSideBulletList.liveCount;
  }

  // Despawn and recycle every live object of the kind; the despawn hooks
  // unregister them, and the lists are compacted at the next step.
  void ReleaseAllEmitters();
  void ReleaseAllBullets();
  void ReleaseAllEffects();
  void ReleaseAllEnemies();
  void ReleaseAllItems();
  void ReleaseAllPlayerBullets();
};

}  // namespace qv
