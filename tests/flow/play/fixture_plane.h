#pragma once
// A stand-in player plane for tests, the determinism harness and benchmarks:
// it takes hits and counts grazes the way the player's collision check does
// (the first hittable bullet only, then every grazeable one).

#include "engine/transform.h"
#include "stg/my_plane_object.h"
#include "stg/obj_controller.h"

namespace qv {

class FixturePlane : public MyPlaneObject {
 public:
  float grazeRadius = 20.0f;
  int hits = 0;
  int grazes = 0;

  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
  void CheckCollisions(ObjList<BulletObject>& bullets, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {
    ForEachNear(bullets, CurrentHitBound(), [&](BulletObject* b) {
      if (!b->CanHit() || !b->HitTestObject(this)) return false;
      ++hits;
      b->OnHitPlayer();
      return true;
    });
    const eng::Vec3 p = GetTransform()->GetPosition();
    ForEachNear(bullets, HitBound::Circle(p.x, p.y, grazeRadius), [&](BulletObject* b) {
      if (b->CanGraze() && b->HitTestCircle({p.x, p.y}, grazeRadius)) {
        b->OnGrazed();
        ++grazes;
      }
      return false;
    });
  }
};

}  // namespace qv
