#pragma once
// Force-field bullets, which act on the enemy bullets they touch instead of
// on the player, and the edge bounce, a bullet class attacks fire through a
// Custom-style template. The custom bullets of one stage live with the stage.

#include <cstdint>
#include <set>

#include "barrage/bullet_object_cs.h"
#include "engine/fields.h"
#include "stg/bullet_force_field.h"

namespace qv {

class BulletObject_CS_ForceFieldBase : public BulletObject_CS, public ForceField {
 public:
  // Spawn serials of the bullets affected during this use of the field.
  std::set<std::int32_t> affectedSerials;
  bool affectOncePerBullet = false;

  void Register() override;
  void Unregister() override;
  void ApplyToBullets(ObjList<BulletObject>& bullets) override;
  virtual void ApplyForce(BulletObject_CS* target) = 0;
  // Serials start again at a stage start: what was remembered means nothing.
  virtual void ForgetSerials() { affectedSerials.clear(); }

 protected:
  void OnDespawn() override;
};

// Makes every live force field forget its serials at each stage start.
// Idempotent; the game's start-up calls it.
void InstallCustomBulletHooks();

struct BulletStyleInfo {
  BulletStyle bulletStyle = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  static void Describe(eng::FieldList<BulletStyleInfo>& f);
};

class CustomBullet_EdgeBounce : public BulletObject_CS {
 public:
  bool bounced = false;
  bool changeStyleOnBounce = false;
  BulletStyleInfo normalStateStyle, bounceStateStyle;
  static void Describe(eng::FieldList<CustomBullet_EdgeBounce>& f);

  void UpdateMotion() override;
  // The bounce of one step's travel p0 -> p1; false when it does not cross
  // the left, right or top edge from inside the field.
  static bool Bounce(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2& out, eng::Vec2& reflected);

 protected:
  void OnSpawn() override;

 private:
  void ApplyStyle(const BulletStyleInfo& s);
};

}  // namespace qv
