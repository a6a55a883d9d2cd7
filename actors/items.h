#pragma once
// The seven pickup kinds, one class each, and the registration of the item
// components with the template loader.

#include <cstdint>
#include <vector>

#include "engine/fields.h"
#include "engine/render/sprite_ref.h"
#include "stg/item_object.h"

namespace qv {

class ItemObject_ScorePoint : public ItemObject {
 public:
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_ScorePoint>&) {}
};

class ItemObject_ScorePoint_Green : public ItemObject {
 public:
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_ScorePoint_Green>&) {}
};

class ItemObject_PowerPoint : public ItemObject {
 public:
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_PowerPoint>&) {}
};

class ItemObject_Spell : public ItemObject {
 public:
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_Spell>&) {}
};

class ItemObject_Life : public ItemObject {
 public:
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_Life>&) {}
};

// Left by erased bullets: homes on the plane by itself once 30 steps old.
class ItemObject_BulletScore : public ItemObject {
 public:
  std::int32_t homingDelay = 30;
  void InitMotion() override;
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_BulletScore>& f) {
    f.Add("homingDelay", &ItemObject_BulletScore::homingDelay);
  }

 protected:
  void UpdateMotionParams() override;
  bool CheckAutoCollect() override;
};

// Falls in from above the field, starts blue and turns red at its 200th
// moving step and green at its 300th; must be touched to be collected.
class ItemObject_StarShard : public ItemObject {
 public:
  StarShardColor type = StarShardColor::Blue;
  // Indexed by colour.
  std::vector<eng::SpriteRef> sprites;
  std::int32_t colorTimer = 0;
  eng::Color shardColor = eng::Color(0, 0, 1, 1);

  // Keeps only x (inside the field); y starts above the top.
  void SetPosition(const eng::Vec3& position) override;
  void InitMotion() override;
  void ApplyValue() override;
  void OnCollected() override;
  static void Describe(eng::FieldList<ItemObject_StarShard>& f);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
  void UpdateMotionParams() override;
  bool CheckAutoCollect() override { return false; }

 private:
  void ApplyColor();
};

// Registers the item components and installs the item hooks of the play field.
void RegisterItemTypes();

}  // namespace qv
