/*
 * Works out what each pickup pays and books it in the shared PlayerStatus. A collected item enters
 * through OnCollected, which runs the base handling first, then ApplyValue for the reward and, for
 * the kinds that feed the star gauge, AddStarPoints. The bullet and shard kinds also replace parts
 * of the base motion, and the shard carries a colour that changes with its step count and decides
 * its reward. RegisterItemTypes ties the classes to the template loader and gives ItemDrops its
 * two hooks.
 */
#include "actors/items.h"

#include <algorithm>
#include <cmath>

#include "actors/my_plane_buff_controller.h"
#include "effects/bullet_effects.h"
#include "effects/effect_factory.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

namespace {

// Point items are worth at least 10.
void AddItemScore(double value) {
  // The cast drops the fraction, and the floor also catches zero and negative values, such as a
  // point item touched below y = -224.
  const std::int64_t points = static_cast<std::int64_t>(value);
  PlayerStatus::AddScore(std::max<std::int64_t>(points, 10));
}

// The rate is an excess over one: 0.25 pays 1.25 times the point value.
double PointValueWithRate() { return double(PlayerStatus::maxItemScore) * (double(PlayerStatus::scoreRate) + 1.0); }

void LifeExtend() { SoundEffects::QueueSE("se_extend"); }
void BombExtend() { SoundEffects::QueueSE("se_cardget"); }

}  // namespace

void ItemObject_ScorePoint::ApplyValue() {
  // Auto-collected items pay the full value times the rate at any height; touched ones go by
  // height and ignore the rate.
  if (autoCollected) {
    AddItemScore(PointValueWithRate());
  } else {
    // Full value at the collection line, nothing at the bottom of the field.
    const float y = GetTransform()->GetPosition().y;
    // y = 96 gives the factor 1, y = -64 gives 0.5 and y = -224 gives 0, which AddItemScore lifts
    // to 10.
    AddItemScore(double(PlayerStatus::maxItemScore) * (double(y) + 224.0) / 320.0);
  }
}
void ItemObject_ScorePoint::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
  PlayerStatus::AddStarPoints(20);
}

void ItemObject_ScorePoint_Green::ApplyValue() { AddItemScore(PointValueWithRate()); }
void ItemObject_ScorePoint_Green::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
  PlayerStatus::AddStarPoints(20);
}

void ItemObject_PowerPoint::ApplyValue() {
  // Read before AddPower, so the item that fills the power still pays 10 and only later ones pay
  // 51200.
  const bool wasFull = PlayerStatus::IsPowerMax();
  PlayerStatus::AddPower(2);
  PlayerStatus::AddScore(wasFull ? 51200 : 10);
}
void ItemObject_PowerPoint::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
  PlayerStatus::AddStarPoints(20);
}

void ItemObject_Spell::ApplyValue() {
  if (PlayerStatus::AddSpellcards(1)) BombExtend();
}
void ItemObject_Spell::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
}

// The bomb is tried only when AddLives returns false; if both refuse, there is no sound.
void ItemObject_Life::ApplyValue() {
  // With the lives full the item is worth a bomb.
  if (PlayerStatus::AddLives(1) || PlayerStatus::AddSpellcards(1)) LifeExtend();
}
void ItemObject_Life::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
}

void ItemObject_BulletScore::InitMotion() { SetMotion(5.0f, -90.0f, 11.5f, 3.0f, -90.0f, 0.1f, 90.0f); }
// With the default delay homing starts at step 31. CheckAutoCollect has its own fixed 30, so
// changing homingDelay does not move it.
void ItemObject_BulletScore::UpdateMotionParams() {
  if (frameTime > homingDelay) HeadForPlayer();
}
bool ItemObject_BulletScore::CheckAutoCollect() { return frameTime > 30; }
void ItemObject_BulletScore::ApplyValue() {
  PlayerStatus::AddScore(100);
  // Every second one raises the point value.
  if (PlayerStatus::greenPoint % 2 != 0) PlayerStatus::AddMaxItemScore(10);
  // Counted after the parity test: an item taken at count 0 raises nothing, the next one, at count
  // 1, adds 10.
  PlayerStatus::greenPoint += 1;
}
void ItemObject_BulletScore::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
  PlayerStatus::AddStarPoints(1);
}

void ItemObject_StarShard::Describe(eng::FieldList<ItemObject_StarShard>& f) {
  f.Add("sprites", &ItemObject_StarShard::sprites);
}

void ItemObject_StarShard::SetPosition(const eng::Vec3& position) {
  const float x = std::clamp(position.x, -192.0f, 192.0f);
  GetTransform()->SetPosition({x, 380.0f, 0.0f});
}

// Falls at 1.5 from its first step.
void ItemObject_StarShard::InitMotion() { SetMotion(1.5f, -90.0f, 6.0f, 4.0f, 90.0f, 0.0f, 90.0f); }

void ItemObject_StarShard::OnSpawn() {
  ItemObject::OnSpawn();
  type = StarShardColor::Blue;
  colorTimer = 0;
  ApplyColor();
}

void ItemObject_StarShard::UpdateMotionParams() {
  facingAngle += spinSpeed;
  if (state != ItemState::Moveing) ItemObject::UpdateMotionParams();
}

void ItemObject_StarShard::OnUpdate() {
  ItemObject::OnUpdate();
  // The base step may have ended the item or changed its state, and such a step must not count.
  if (!IsSpawned() || state != ItemState::Moveing) return;
  // The value before this step, so 199 means the 200th. Each test matches once per spawn, and
  // after the second the shard stays green.
  const std::int32_t before = colorTimer++;
  if (before == 199 || before == 299) {
    type = type == StarShardColor::Red     ? StarShardColor::Green
           : type == StarShardColor::Green ? StarShardColor::Blue
                                           : StarShardColor::Red;
    ApplyColor();
  }
}

void ItemObject_StarShard::ApplyColor() {
  // Table and sprites are both indexed by the enum value, so the colours must be numbered red 0,
  // green 1, blue 2. With too few sprites shardColor still changes and the old sprite stays.
  static const eng::Color kColors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  const auto i = static_cast<std::size_t>(type);
  shardColor = kColors[i];
  if (i < sprites.size())
    if (auto sprite = sprites[i].Get()) SetSprite(sprite);
}

void ItemObject_StarShard::ApplyValue() {
  switch (type) {
    case StarShardColor::Red: {
      bool gained = false;
      PlayerStatus::AddLifeFragments(1, &gained);
      if (gained) LifeExtend();
      break;
    }
    case StarShardColor::Green: {
      bool gained = false;
      PlayerStatus::AddSpellcardFragments(1, &gained);
      if (gained) BombExtend();
      break;
    }
    case StarShardColor::Blue: PlayerStatus::AddMaxItemScore(5000); break;
  }
}
void ItemObject_StarShard::OnCollected() {
  ItemObject::OnCollected();
  ApplyValue();
  // The colour goes in before the points: StartBuff reads it, so if these points fill the gauge
  // the buff takes this shard's colour.
  PlayerStatus::SetStarPointType(type);
  PlayerStatus::AddStarPoints(800);
}

void RegisterItemTypes() {
  ENG_REGISTER_COMPONENT(ItemObject_ScorePoint);
  ENG_REGISTER_COMPONENT(ItemObject_ScorePoint_Green);
  ENG_REGISTER_COMPONENT(ItemObject_PowerPoint);
  ENG_REGISTER_COMPONENT(ItemObject_Spell);
  ENG_REGISTER_COMPONENT(ItemObject_Life);
  ENG_REGISTER_COMPONENT(ItemObject_BulletScore);
  ENG_REGISTER_COMPONENT(ItemObject_StarShard);

  ItemDrops::collectAllRunning = [] {
    // Looked up at each call, since the plane may be absent or replaced; without a plane or
    // controller the answer is false.
    MyPlaneObject* plane = GameContext::player.Get();
    MyPlaneBuffController* buff = plane ? plane->buffController.Get() : nullptr;
    return buff && buff->GetBuffType() == StarBuffType::Blue;
  };
  ItemDrops::forceCollectEffect = [](const ItemObject* item) {
    EffectFactory* effects = GameContext::effectFactory;
    BulletEndEffect* end =
        effects ? effects->SpawnBulletEndEffect(BulletStyle::Blank, ColorStyle::White, false) : nullptr;
    if (!end) return;
    end->GetTransform()->SetPosition(item->GetTransform()->GetPosition());
    end->GetTransform()->SetRotation(item->GetTransform()->GetRotation());
    end->Spawn();
  };
}

}  // namespace qv
