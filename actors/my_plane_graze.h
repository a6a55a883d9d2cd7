#pragma once
// The plane's graze ring: a larger hit shape around the plane. Every enemy
// bullet that passes through it for the first time counts one graze.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "stg/obj_list.h"

namespace eng {
class ParticleSystem;
}

namespace qv {

class BaseObject;
class BulletObject;
class STGCollider;

class MyPlaneGraze : public eng::Behaviour {
 public:
  eng::Ref<STGCollider> grazeCollider;
  eng::Ref<eng::ParticleSystem> eff_graze;

  static void Describe(eng::FieldList<MyPlaneGraze>& f);
  // The ring's shape belongs to the plane.
  void Bind(BaseObject* plane);
  void UpdateShape();
  // Grazes every bullet in the ring that has not been grazed yet.
  void CheckBullets(ObjList<BulletObject>& enemyBullets);
  // One grazed bullet: a spark, the sound, one graze on the counter.
  void OnGraze();
};

}  // namespace qv
