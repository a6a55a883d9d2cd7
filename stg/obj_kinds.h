#pragma once
// The kinds of play-field object the stage's controller keeps, one list per
// kind, in the controller's declared order. Each row names the kind (its
// controller operations are Add<Kind> and Remove<Kind>), the element type
// and the list's field. The controller's lists, their registration and
// their release when the controller goes all come from this table; a new
// kind is one row here plus its places in the step (ObjController::
// UpdateFrame writes out the order of each pass, which differ).
//
// X(Kind, ElementType, listField)

#define QV_OBJ_KINDS(X)                                      \
  X(Emitter, EmitterObject, emitterList)                     \
  /* Enemy bullets and lasers. */                            \
  X(Bullet, BulletObject, bulletList)                        \
  /* Bullets that are also ForceFields; in no other list. */ \
  X(ForceFieldBullet, BulletObject, forceFieldList)          \
  /* Player shots and bombs. */                              \
  X(PlayerBullet, MyBulletObjectBase, playerBulletList)      \
  /* Bullets of player-side emitters; tested by nothing. */  \
  X(PlayerSideBullet, BulletObject, playerSideBulletList)    \
  X(Effect, EffectObject, effectList)                        \
  /* Enemies and bosses. */                                  \
  X(Enemy, EnemyObject, enemyList)                           \
  X(PlayerPlane, MyPlaneObject, planeList)                   \
  X(Item, ItemObject, itemList)
