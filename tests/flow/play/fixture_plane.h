#pragma once
// A stand-in player plane for tests, the determinism harness and benchmarks:
// it takes hits and counts grazes the way the player's collision check does
// (the first hittable bullet only, then every grazeable one).

#include "stg/my_plane_object.h"
#include "stg/obj_list_prefetch.h"
#include "engine/transform.h"

namespace qv {

class FixturePlane : public MyPlaneObject {
 public:
  float grazeRadius = 20.0f;
  int hits = 0;
  int grazes = 0;

  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Velda; }
  void CheckCollisions(ObjList<BulletObject>& bullets, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {
    const std::size_t n = bullets.items.size();
    for (std::size_t i = 0; i < n; ++i) {
      PrefetchHitTests(bullets, i);
      BulletObject* b = bullets.items[i];
      if (b && b->CanHit() && b->HitTestObject(this)) {
        ++hits;
        b->OnHitPlayer();
        break;
      }
    }
    const eng::Vec3 p = GetTransform()->GetPosition();
    const std::size_t m = bullets.items.size();
    for (std::size_t i = 0; i < m; ++i) {
      PrefetchHitTests(bullets, i);
      BulletObject* b = bullets.items[i];
      if (b && b->CanGraze() && b->HitTestCircle({p.x, p.y}, grazeRadius)) {
        b->OnGrazed();
        ++grazes;
      }
    }
  }
};

}  // namespace qv
