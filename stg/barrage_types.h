/*
 * Names the numbers that barrage data stores for kinds of object, shapes, colours, conditions and
 * results. Each enum is a signed 32-bit integer with its values written out, so adding or moving
 * an enumerator cannot shift another's number. Conditions and results have separate enums for
 * emitters and bullets, and these number the same property differently, so a stored number can
 * only be read together with the enum it belongs to.
 */
#pragma once
// Enumerations of the authored barrage data. The numbers are what the data
// files store; never renumber them.

#include <cstdint>

#include "stg/barrage_enums.h"
#include "stg/item_types.h"

namespace qv {

// Custom stands far above the run from 0, so new sounds can be appended after 2 without meeting
// it.
enum class SoundNameDefine : std::int32_t { Default = 0, Charge = 1, BulletShoot = 2, Custom = 99999 };
enum class BarrageObjectType : std::int32_t { Bullet = 0, Enemy = 1, Effect = 2 };
enum class SortingLayerType : std::int32_t { Auto = 0, Fg = 1 };
enum class BulletType : std::int32_t { Normal = 0, Laser = 1 };
enum class LaserType : std::int32_t { Line = 0, Segment = 1, Bend = 2 };
enum class ColorStyle : std::int32_t {
  Red = 0,
  Orange = 1,
  Yellow = 2,
  Green = 3,
  Cyan = 4,
  Blue = 5,
  Purple = 6,
  White = 7
};
enum class EnemyDeadEventType : std::int32_t { DestroyBullet = 0, DestroySelfBullet = 1, DestroySubEnemy = 2 };
enum class MultiShootPropertyChangeType : std::int32_t { BulletSpeed = 0, Radius = 1 };

// The bullet shapes, plus the random and custom picks.
enum class BulletStyle : std::int32_t {
  Blank = 0,
  Scale = 1,
  Dot = 2,
  Rice = 3,
  SmallRice = 4,
  Capsule = 5,
  Talisman = 6,
  Crystal = 7,
  SmallStar = 8,
  LargeStar = 9,
  SmallOrb = 10,
  MediumOrb = 11,
  LargeOrb = 12,
  LargeGlow = 13,
  RingOrb = 14,
  Ellipse = 15,
  Butterfly = 16,
  Kunai = 17,
  Knife = 18,
  Arrow = 19,
  Heart = 20,
  BlackHeart = 21,
  Germ = 22,
  Drop = 23,
  Lightning = 24,
  Coin = 25,
  Fire = 26,
  FourPointStar = 27,
  RoundGlow = 28,
  HexGlow = 29,
  // Random and Custom lie outside 0..29, so neither may index a table sized by kBulletShapeCount.
  Random = 88888,
  Custom = 99999,
};
// Blank is 0 and HexGlow 29, which makes 30 with Random and Custom left out. Nothing ties this to
// the enum: a shape appended as 30 needs it raised to 31.
inline constexpr int kBulletShapeCount = 30;
// Red is 0 and White 7, hence 8; it has to grow with the enum.
inline constexpr int kColorStyleCount = 8;

enum class EmitterConditionType : std::int32_t {
  Null = 0,
  CurrentFrame = 1,
  SelfX = 2,
  SelfY = 3,
  Radius = 4,
  RadiusDir = 5,
  Count = 6,
  Interval = 7,
  Angle = 8,
  Range = 9,
  Variable = 10,
  DistanceToPlayer = 11,
};

enum class BulletConditionType : std::int32_t {
  Null = 0,
  CurrentFrame = 1,
  X = 2,
  Y = 3,
  EmitterFrame = 4,
  Variable = 5,
  DistanceToPlayer = 6,
  Speed = 7,
};

// Not the numbering of EmitterConditionType: Radius is 4 as a condition but 3 as a result.
enum class EmitterResultType : std::int32_t {
  Null = 0,
  EmitX = 1,
  EmitY = 2,
  Radius = 3,
  RadiusDir = 4,
  Count = 5,
  Interval = 6,
  Angle = 7,
  Range = 8,
  Speed = 9,
  SpeedDir = 10,
  Acceleration = 11,
  AccelerationDir = 12,
  BulletSpeed = 13,
  BulletAcceleration = 14,
  BulletAccelerationDir = 15,
  BulletForwardDir = 16,
  BulletStyle = 17,
  BulletLife = 18,
  BulletWidthScale = 19,
  BulletHeightScale = 20,
  BulletR = 21,
  BulletG = 22,
  BulletB = 23,
  BulletAlpha = 24,
  BulletHorizontalScale = 25,
  BulletVerticalScale = 26,
  ExtraShoot = 27,
  DestroySelf = 28,
  ClearGroupChanges = 29,
  SelfX = 30,
  SelfY = 31,
  AngleAndRadiusDir = 32,
  EmitForwardDir = 33,
  SetVariable = 34,
  MultiShoot = 35,
  BulletWidthAndHeightScale = 36,
  BulletMaxSpeed = 99,
  BulletSpawnEffect = 100,
  BulletDestroyEffect = 101,
  BulletAdditive = 102,
  BulletTrail = 103,
  BulletDestroyOnOutside = 104,
  BulletIgnoreHit = 105,
  BulletIgnoreErase = 106,
  PlaySound = 500,
  ScreenShake = 501,
};

// Not interchangeable with EmitterResultType: 100 clears group changes here but names the spawn
// effect there, although 99 is the maximum speed in both.
enum class BulletResultType : std::int32_t {
  Null = 0,
  Speed = 1,
  SpeedDir = 2,
  Acceleration = 3,
  AccelerationDir = 4,
  ForwardDir = 5,
  R = 6,
  G = 7,
  B = 8,
  Alpha = 9,
  Life = 10,
  Style = 11,
  WidthScale = 12,
  HeightScale = 13,
  HorizontalScale = 14,
  VerticalScale = 15,
  SpawnEffect = 16,
  DestroyEffect = 17,
  Additive = 18,
  Trail = 19,
  DestroyOnOutside = 20,
  IgnoreHit = 21,
  IgnoreErase = 22,
  EraseDropsPoint = 23,
  X = 50,
  Y = 51,
  WidthAndHeightScale = 52,
  MaxSpeed = 99,
  ClearGroupChanges = 100,
  DestroySelf = 101,
  ReleaseMoveBind = 102,
  SetVariable = 103,
};

}  // namespace qv
