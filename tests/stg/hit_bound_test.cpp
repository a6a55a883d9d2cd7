/*
 * Checks the circular bounds that let a walk over a bullet list skip far objects before the exact
 * hit test. Random shapes show that an exact overlap implies meeting bounds, and fixed cases cover
 * the special bounds and unions. The ListBounds tests then run a controller with real bullets and
 * ask which ones a query circle reaches after moves, shape changes, spawns and despawns.
 */
#include "stg/hit_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "stg/bullet_object.h"
#include "stg/obj_controller.h"
#include "stg/stg_collider.h"

namespace qv {
namespace {

using eng::Vec2;

// A collider of random kind, size and pose, already placed in the world. It has no game object, so
// the pose is passed in directly.
struct RandomShape {
  std::unique_ptr<STGCollider> shape = std::make_unique<STGCollider>();

  explicit RandomShape(std::mt19937& rng) {
    // Scales go below zero to cover mirrored shapes, and sizes start at zero to cover shapes
    // shrunk to a point or a line.
    std::uniform_real_distribution<float> pos(-60, 60), size(0, 30), offset(-10, 10), scale(-2.5f, 2.5f), angle(0, 360);
    std::uniform_int_distribution<int> kind(0, 4);
    STGCollider& c = *shape;
    switch (kind(rng)) {
      case 0: c.type = ColliderType::Circle; break;
      case 1: c.type = ColliderType::Circle, c.circle_centerOffset = {offset(rng), offset(rng)}; break;
      case 2: c.type = ColliderType::AABB; break;
      case 3: c.type = ColliderType::OBB; break;
      default: c.type = ColliderType::OBB, c.rectangle_centerOffset = {offset(rng), offset(rng)}; break;
    }
    c.circle_radius = size(rng);
    c.rectangle_width = size(rng);
    c.rectangle_height = size(rng);
    // The order in which the three arguments draw from rng is unspecified, so the same seed may
    // give other shapes with another compiler. The test must not depend on a particular shape.
    const ShapePose pose = ShapePose::FromRotation({pos(rng), pos(rng)}, angle(rng), {scale(rng), scale(rng)});
    c.Init(nullptr, pose);
    c.UpdateWorldShape(pose);
  }
};

// Walks skip whatever lies outside a bound, so an exact overlap outside one
// would be a hit lost, also right after a shape change.
TEST(HitBoundCover, EveryExactOverlapFallsWithinBothBounds) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-60, 60), radius(0, 25), angle(0, 360);
  int overlaps = 0;
  for (int i = 0; i < 20000; ++i) {
    const RandomShape a(rng), b(rng);
    // Half the time the shape changes between refreshes, as events do.
    if (i % 2) a.shape->CopyShapeFrom(*RandomShape(rng).shape);
    const HitBound boundA = a.shape->Bound();
    if (a.shape->Overlaps(b.shape.get())) {
      ++overlaps;
      // The rule holds in one direction only: bounds may meet without an overlap, which merely
      // costs an exact test.
      ASSERT_TRUE(boundA.MayMeet(b.shape->Bound())) << "shape pair " << i;
    }
    const Vec2 point{pos(rng), pos(rng)};
    const float r = radius(rng);
    if (a.shape->OverlapsCircle(point, r)) {
      ASSERT_TRUE(boundA.MayMeet(HitBound::Circle(point.x, point.y, r))) << i;
    }
    OBB box;
    box.center = {pos(rng), pos(rng)};
    box.extents_w = radius(rng);
    box.extents_h = radius(rng);
    // Degrees to radians.
    const float t = angle(rng) * 0.017453292f;
    box.axisX = {std::cos(t), std::sin(t)};
    box.axisY = {-std::sin(t), std::cos(t)};
    if (a.shape->OverlapsOBB(box)) {
      // The circle around a box reaches its corners: extents of 3 and 4 need a reach of 5.
      const HitBound around = HitBound::Circle(box.center.x, box.center.y, std::hypot(box.extents_w, box.extents_h));
      ASSERT_TRUE(boundA.MayMeet(around)) << i;
    }
  }
  EXPECT_GT(overlaps, 1000);  // the cases meet often enough to mean something
}

TEST(HitBound, SpecialBoundsAndUnions) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const HitBound near = HitBound::Circle(0, 0, 1), far = HitBound::Circle(100, 0, 1);
  EXPECT_FALSE(near.MayMeet(far));
  EXPECT_TRUE(HitBound::Always().MayMeet(far));
  // Never wins over Always, so an object that cannot be hit stays out of every walk.
  EXPECT_FALSE(HitBound::Never().MayMeet(HitBound::Always()));
  // What the exact tests cannot be foreseen on is always tested.
  for (const HitBound b : {HitBound::Circle(nan, 0, 1), HitBound::Circle(0, inf, 1), HitBound::Circle(0, 0, inf)})
    EXPECT_TRUE(b.MayMeet(far));

  // Two separate circles in both orders, one circle inside the other (3,4 is 5 away, and 5 + 1 is
  // below 10), and one with no reach.
  struct Case {
    HitBound a, b;
  } cases[] = {{near, far},
               {far, near},
               {HitBound::Circle(0, 0, 10), HitBound::Circle(3, 4, 1)},
               {HitBound::Circle(-5, 2, 0), HitBound::Circle(7, -9, 3)}};
  for (const Case& c : cases) {
    const HitBound u = HitBound::Union(c.a, c.b);
    for (const HitBound& part : {c.a, c.b}) {
      const float d = std::hypot(u.x - part.x, u.y - part.y);
      // A part lies inside the union if its centre distance plus its reach fits. For near and far
      // the tightest circle has its centre at 50 and a reach of 51. The factor leaves room for
      // float rounding.
      EXPECT_LE(d + part.reach, u.reach * 1.0001f);
    }
  }
  EXPECT_EQ(HitBound::Union(HitBound::Never(), far).x, far.x);
  EXPECT_EQ(HitBound::Union(near, HitBound::Always()).reach, HitBound::kAlways);
}

// Registers itself with ctrl on spawn, so ctrl has to be set before Spawn is called.
class BoundBullet : public BulletObject {
 public:
  ObjController* ctrl = nullptr;
  bool useCollider = true;
  std::function<void()> onTick;
  bool HitTestsUseCollider() const override { return useCollider; }

 protected:
  void OnUpdate() override {
    if (onTick) onTick();
  }
  void OnSpawn() override { ctrl->AddBullet(this); }
  void OnDespawn() override { ctrl->RemoveBullet(this); }
  void OnDestroyed() override { ctrl->RemoveBullet(this); }
};

class ListBounds : public ::testing::Test {
 protected:
  BoundBullet* Make(const char* name, Vec2 at, float radius, bool useCollider = true) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->GetTransform()->SetPosition({at.x, at.y, 0});
    STGCollider* c = go->AddComponent<STGCollider>();
    c->circle_radius = radius;
    auto* b = go->AddComponent<BoundBullet>();
    b->ctrl = &ctrl;
    b->useCollider = useCollider;
    b->Initialize();
    return b;
  }
  BoundBullet* Spawn(const char* name, Vec2 at, float radius, bool useCollider = true) {
    BoundBullet* b = Make(name, at, radius, useCollider);
    b->Spawn();
    return b;
  }
  // Returns the bullets the walk visits, in list order. This tests bounds only, not exact hits.
  std::vector<BulletObject*> Near(Vec2 at, float radius) const {
    std::vector<BulletObject*> found;
    ForEachNear(ctrl.bulletList, HitBound::Circle(at.x, at.y, radius), [&](BulletObject* b) {
      found.push_back(b);
      return false;
    });
    return found;
  }

  eng::EngineTestScope engine;
  ObjController ctrl;
};

// The bounds follow each bullet through moves, shape changes made between
// refreshes, list compaction and leaving the list.
TEST_F(ListBounds, FollowTheirBulletsThroughMovesShapeChangesAndCompaction) {
  BoundBullet* a = Spawn("a", {-100, 0}, 2);
  BoundBullet* b = Spawn("b", {0, 0}, 2);
  BoundBullet* c = Spawn("c", {100, 0}, 2);
  using List = std::vector<BulletObject*>;
  // The reaches add up to 3, so this finds c, while a query at 50 is 50 away from both b and c.
  EXPECT_EQ(Near({100, 0}, 1), List{c});
  EXPECT_EQ(Near({50, 0}, 1), List{});

  b->Despawn();
  ctrl.UpdateFrame();  // compacts: c moves down a slot
  ASSERT_EQ(ctrl.bulletList.size(), 2u);
  // c went from slot 2 to slot 1, and its bound has to go with it, or the walk would test c
  // against the bound of another bullet.
  EXPECT_EQ(Near({100, 0}, 1), List{c});
  EXPECT_EQ(Near({0, 0}, 1), List{});

  c->GetTransform()->SetPosition({60, 0, 0});
  ctrl.UpdateFrame();
  EXPECT_EQ(Near({60, 0}, 1), List{c});
  EXPECT_EQ(Near({100, 0}, 1), List{});

  // A wider shape counts at once, before any refresh.
  STGCollider wide;
  wide.circle_radius = 30;
  a->GetCollider()->CopyShapeFrom(wide);
  // The query is 25 from a: within 30 + 1, but outside the old 2 + 1.
  EXPECT_EQ(Near({-75, 0}, 1), List{a});

  a->Despawn();
  // No frame runs in between, so the despawn alone must take the bullet out of the walk.
  EXPECT_EQ(Near({-100, 0}, 1), List{});
}

// A bullet fired during another bullet's tick is not ticked in that step,
// yet its shape is placed before the hit tests.
TEST_F(ListBounds, ABulletFiredDuringTheBulletTicksIsPlacedBeforeTheHitTests) {
  BoundBullet* late = Make("late", {0, 0}, 2);
  BoundBullet* gun = Spawn("gun", {-100, 0}, 2);
  gun->onTick = [&] {
    if (late->IsSpawned()) return;
    late->Spawn();
    // Moved after Spawn, so a bound taken at spawn time would still lie at the origin and the
    // query at 100 would miss it.
    late->GetTransform()->SetPosition({100, 0, 0});
  };
  ctrl.UpdateFrame();
  EXPECT_EQ(Near({100, 0}, 1), std::vector<BulletObject*>{late});
}

TEST_F(ListBounds, BulletsThatTestWithoutTheirShapeAreAlwaysWalked) {
  BoundBullet* odd = Spawn("odd", {-150, 0}, 2, false);
  ctrl.UpdateFrame();
  // The query is about 360 units away, so only a bound that meets everything lets the walk reach
  // this bullet.
  EXPECT_EQ(Near({150, 200}, 1), std::vector<BulletObject*>{odd});
}

}  // namespace
}  // namespace qv
