/*
 * Counts grazes for the plane: Bind ties the ring to its plane, UpdateShape refreshes its world
 * shape, and CheckBullets tests the enemy bullets against that ring, with OnGraze called for each
 * bullet that scores.
 */
#include "actors/my_plane_graze.h"

#include "engine/anim/particle_system.h"
#include "engine/template.h"
#include "stg/bullet_object.h"
#include "stg/obj_controller.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "stg/stg_collider.h"

namespace qv {

void MyPlaneGraze::Describe(eng::FieldList<MyPlaneGraze>& f) {
  f.Add("grazeCollider", &MyPlaneGraze::grazeCollider).Add("eff_graze", &MyPlaneGraze::eff_graze);
}

void MyPlaneGraze::Bind(BaseObject* plane) {
  if (STGCollider* c = grazeCollider.Get()) c->Init(plane);
}

void MyPlaneGraze::UpdateShape() {
  if (STGCollider* c = grazeCollider.Get()) c->UpdateWorldShape();
}

void MyPlaneGraze::CheckBullets(ObjList<BulletObject>& enemyBullets) {
  const STGCollider* ring = grazeCollider.Get();
  // A plane without a ring collider grazes nothing.
  if (!ring) return;
  ForEachNear(enemyBullets, ring->Bound(), [&](BulletObject* b) {
    // CanGraze comes first, so a bullet it refuses costs no hit test.
    if (b->CanGraze() && b->HitTest(ring)) {
      b->OnGrazed();
      OnGraze();
    }
    return false;
  });
}

void MyPlaneGraze::OnGraze() {
  if (eng::ParticleSystem* ps = eff_graze.Get()) ps->Emit(1);
  SoundEffects::QueueSE("se_graze");
  PlayerStatus::AddGraze(1);
}

}  // namespace qv
