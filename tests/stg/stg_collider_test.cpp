/*
 * Checks when shapes overlap and when a box counts as on screen. Most tests need no engine
 * objects: helpers fill in a collider, then call Init and UpdateWorldShape with a pose, and the
 * overlap queries work on the world shape computed there. One test builds real GameObjects to
 * cover scale and position read from transforms. The on-screen cases are placed around the limits
 * x = 192 and y = 224.
 */
#include "stg/stg_collider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing.h"
#include "engine/transform.h"

namespace {

using eng::Vec2;
using qv::BoxType;
using qv::ColliderType;
using qv::ShapePose;
using qv::STGBoundingBox;
using qv::STGCollider;
using Shape = std::unique_ptr<STGCollider>;

Shape MakeCircle(float radius, Vec2 at, Vec2 scale = {1, 1}) {
  auto c = std::make_unique<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = radius;
  const ShapePose pose = ShapePose::FromRotation(at, 0, scale);
  // The shape fields must be set by now, because the first Init saves them as the authored shape.
  c->Init(nullptr, pose);
  c->UpdateWorldShape(pose);
  return c;
}

Shape MakeBox(ColliderType type, float w, float h, Vec2 at, float rotation = 0, Vec2 scale = {1, 1}) {
  auto c = std::make_unique<STGCollider>();
  c->type = type;
  c->rectangle_width = w;
  c->rectangle_height = h;
  const ShapePose pose = ShapePose::FromRotation(at, rotation, scale);
  c->Init(nullptr, pose);
  c->UpdateWorldShape(pose);
  return c;
}

Shape MakeShape(ColliderType type, Vec2 at) {
  // Unit-radius circle or 2 x 2 box, so shapes placed 2 apart touch.
  if (type == ColliderType::Circle) return MakeCircle(1, at);
  // An Empty shape starts as a 2 x 2 box and is emptied after its world shape exists, so the tests
  // also show that the earlier box is no longer hit.
  auto s = MakeBox(type == ColliderType::Empty ? ColliderType::AABB : type, 2, 2, at);
  if (type == ColliderType::Empty) s->SetEmpty();
  return s;
}

const char* Name(ColliderType t) {
  switch (t) {
    case ColliderType::Circle: return "Circle";
    case ColliderType::AABB: return "AABB";
    case ColliderType::OBB: return "OBB";
    default: return "Empty";
  }
}

TEST(STGCollider, OverlapAtTouchingDistanceForEveryPair) {
  // Whether shapes exactly touching count as overlapping: circles against
  // circles and any pair decided by separating axes do not; a circle against
  // a box and two aligned boxes do.
  struct Case {
    ColliderType a, b;
    bool touching;
  };
  const auto C = ColliderType::Circle, A = ColliderType::AABB, O = ColliderType::OBB, E = ColliderType::Empty;
  // Mixed pairs are listed in both orders, since the answer must not depend on which shape is
  // asked.
  const std::vector<Case> cases = {
      {C, C, false}, {C, A, true}, {C, O, true},  {A, C, true},  {A, A, true},
      {A, O, false}, {O, C, true}, {O, A, false}, {O, O, false},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(Name(c.a)) + "-" + Name(c.b);
    const auto a = MakeShape(c.a, {0, 0});
    // At distance 2 the half sizes 1 + 1 just meet. The next two checks go 0.001 closer and 0.001
    // apart, where the pairs must agree.
    EXPECT_EQ(a->Overlaps(MakeShape(c.b, {2, 0}).get()), c.touching) << label;
    EXPECT_TRUE(a->Overlaps(MakeShape(c.b, {1.999f, 0}).get())) << label;
    EXPECT_FALSE(a->Overlaps(MakeShape(c.b, {0, -2.001f}).get())) << label;
  }
  for (ColliderType t : {C, A, O, E}) {
    // Both shapes share a centre, so solid ones would overlap; the false results come from Empty.
    const auto empty = MakeShape(E, {0, 0});
    const auto other = MakeShape(t, {0, 0});
    EXPECT_FALSE(empty->Overlaps(other.get())) << Name(t);
    EXPECT_FALSE(other->Overlaps(empty.get())) << Name(t);
    EXPECT_FALSE(other->Overlaps(nullptr));
  }
}

TEST(STGCollider, CircleAndBoxQueriesAtTouchingDistance) {
  const auto circle = MakeShape(ColliderType::Circle, {0, 0});
  const auto aabb = MakeShape(ColliderType::AABB, {0, 0});
  const auto obb = MakeShape(ColliderType::OBB, {0, 0});
  EXPECT_FALSE(circle->OverlapsCircle({2, 0}, 1));
  EXPECT_TRUE(circle->OverlapsCircle({1.999f, 0}, 1));
  EXPECT_TRUE(aabb->OverlapsCircle({2, 0}, 1));
  EXPECT_TRUE(obb->OverlapsCircle({0, 2}, 1));
  EXPECT_FALSE(obb->OverlapsCircle({0, 2.001f}, 1));

  // Copied by value, because the temporary collider that owns it is destroyed at the end of this
  // statement.
  const qv::OBB touching = MakeShape(ColliderType::OBB, {2, 0})->obb;
  EXPECT_TRUE(circle->OverlapsOBB(touching));
  EXPECT_FALSE(aabb->OverlapsOBB(touching));
  const auto empty = MakeShape(ColliderType::Empty, {0, 0});
  EXPECT_FALSE(empty->OverlapsCircle({0, 0}, 5));
  EXPECT_FALSE(empty->OverlapsOBB(touching));
}

TEST(STGCollider, RotatedBoxReachesFurtherThanAlignedOne) {
  // A 2 x 2 box rotated 45 degrees has its corner 1.414 along x.
  const auto obb = MakeBox(ColliderType::OBB, 2, 2, {0, 0}, 45);
  // An aligned box ignores its rotation and keeps its edge at x = 1. The circle at 1.2 with radius
  // 0.1 reaches in to 1.1, so it misses this box but meets the turned one.
  const auto aabb = MakeBox(ColliderType::AABB, 2, 2, {0, 0}, 45);
  EXPECT_TRUE(obb->OverlapsCircle({1.2f, 0}, 0.1f));
  EXPECT_FALSE(aabb->OverlapsCircle({1.2f, 0}, 0.1f));
  const auto probe = MakeCircle(0.1f, {1.2f, 0});
  EXPECT_TRUE(probe->Overlaps(obb.get()));
  EXPECT_FALSE(probe->Overlaps(aabb.get()));
  EXPECT_TRUE(qv::CollisionMath::OBBOverlapsOBB(obb->obb, MakeBox(ColliderType::OBB, 0.2f, 0.2f, {1.3f, 0})->obb));
}

TEST(STGCollider, ScaleAndOffsets) {
  EXPECT_EQ(MakeCircle(1.5f, {0, 0}, {2, 3})->GetScaledRadius(), 3.0f);  // the smaller scale factor

  // Half sizes scale per axis: 4 / 2 * 2 = 4 and 2 / 2 * 3 = 3. An aligned box fills obb as well,
  // with half sizes as extents.
  const auto box = MakeBox(ColliderType::AABB, 4, 2, {0, 0}, 0, {2, 3});
  EXPECT_EQ(box->GetScaledHalfWidth(), 4.0f);
  EXPECT_EQ(box->GetScaledHalfHeight(), 3.0f);
  EXPECT_EQ(box->obb.extents_w, 4.0f);

  // The offset turns with the object: (0, 5) on an object turned 90 degrees
  // counter-clockwise lands 5 to its left.
  STGCollider off;
  off.type = ColliderType::Circle;
  off.circle_radius = 1;
  off.circle_centerOffset = {0, 5};
  off.Init(nullptr, ShapePose{});
  off.UpdateWorldShape(ShapePose::FromRotation({10, 10}, 90));
  // (0, 5) turns into (-5, 0), which added to (10, 10) gives (5, 10); the tolerance covers
  // rounding in the rotation.
  EXPECT_NEAR(off.circleCenter.x, 5.0f, 1e-5f);
  EXPECT_NEAR(off.circleCenter.y, 10.0f, 1e-5f);
  // An offset below the equality threshold is ignored.
  STGCollider tiny;
  tiny.circle_centerOffset = {1e-6f, 0};
  tiny.Init(nullptr, ShapePose{});
  tiny.UpdateWorldShape(ShapePose::FromRotation({10, 10}, 0));
  EXPECT_EQ(tiny.circleCenter, Vec2(10, 10));
}

TEST(STGCollider, AuthoredShapeIsSnapshotOnce) {
  STGCollider c;
  c.type = ColliderType::Circle;
  c.circle_radius = 2;
  c.Init(nullptr, ShapePose{});
  c.CopyShapeFrom(*MakeBox(ColliderType::OBB, 6, 8, {0, 0}));
  EXPECT_EQ(c.type, ColliderType::OBB);
  c.Init(nullptr, ShapePose{});  // reused from a pool: must not overwrite the snapshot
  c.RestoreOriginalShape();
  EXPECT_EQ(c.type, ColliderType::Circle);
  EXPECT_EQ(c.circle_radius, 2.0f);
  // The snapshot covers the rectangle fields too, so the copied width of 6 goes back to 0.
  EXPECT_EQ(c.rectangle_width, 0.0f);
}

TEST(STGCollider, ReadsItsTransformAndTheOwnersScale) {
  eng::EngineTestScope engine;
  auto* owner = eng::GameObject::Create("bullet");
  owner->GetTransform()->SetLocalScale({2, 3, 1});
  auto* child = eng::GameObject::Create("shape");
  child->GetTransform()->SetParent(owner->GetTransform(), false);
  // This scale tells the two sources apart: sized by the child's world scale, the half extents
  // would be 1 and 1.5 instead of 2 and 3.
  child->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  auto* box = child->AddComponent<STGCollider>();
  box->type = ColliderType::OBB;
  box->rectangle_width = 2;
  box->rectangle_height = 2;
  box->rectangle_centerOffset = {1, 0};
  box->Init(nullptr, owner->GetTransform());

  owner->GetTransform()->SetPosition({100, 50, 0});
  owner->GetTransform()->SetEulerAngles({0, 0, 90});
  box->UpdateWorldShape();
  // Sized by the owner's local scale; the offset placed by the shape's own
  // world transform (scale 2 x 0.5 along the owner's turned x axis).
  EXPECT_FLOAT_EQ(box->obb.extents_w, 2.0f);
  EXPECT_FLOAT_EQ(box->obb.extents_h, 3.0f);
  // The offset of 1 is halved by the child, doubled by the owner and turned to point along y, so
  // the centre is (100, 50 + 1).
  EXPECT_NEAR(box->obb.center.x, 100.0f, 1e-4f);
  EXPECT_NEAR(box->obb.center.y, 51.0f, 1e-4f);
  EXPECT_NEAR(box->obb.axisX.y, 1.0f, 1e-5f);
  EXPECT_EQ(owner->GetComponentInChildren<STGCollider>(), box);

  auto* screen = owner->AddComponent<STGBoundingBox>();
  screen->type = BoxType::Rectangle;
  screen->width = 10;
  screen->height = 10;
  EXPECT_EQ(screen->GetScaledSize(), Vec2(20, 30));
  // The owner is still turned by 90 degrees, but the screen test ignores that: the half width is
  // 20 / 2 = 10, so 202 touches the limit at 192 and 202.5 misses it. With the sides swapped it
  // would be 15, and 202.5 would pass.
  owner->GetTransform()->SetPosition({202, 0, 0});
  EXPECT_TRUE(screen->IsInScreen());
  owner->GetTransform()->SetPosition({202.5f, 0, 0});
  EXPECT_FALSE(screen->IsInScreen());
  // The margin moves the limit out to 194, past the box's left edge at 192.5.
  EXPECT_TRUE(screen->IsInScreen(2, 0));
}

TEST(STGBoundingBox, OnScreenTests) {
  STGBoundingBox box;
  box.type = BoxType::Rectangle;
  box.width = 10;
  box.height = 10;
  EXPECT_TRUE(box.IsInScreen(ShapePose::FromRotation({196, 0}, 0)));  // left edge at 191
  EXPECT_TRUE(box.IsInScreen(ShapePose::FromRotation({197, 0}, 0)));  // touching
  EXPECT_FALSE(box.IsInScreen(ShapePose::FromRotation({197.01f, 0}, 0)));
  EXPECT_TRUE(box.IsInScreen(ShapePose::FromRotation({207, 0}, 0), 20, 0));
  EXPECT_FALSE(box.IsInScreen(ShapePose::FromRotation({0, -229.5f}, 0, {1, 0.5f})));
  EXPECT_EQ(box.GetScaledSize({2, 3}), Vec2(20, 30));
  EXPECT_TRUE(box.IsInScreen());  // no transform to read

  // The offset puts the box at 196 with its left edge at 191; without it the edge would be at 201,
  // off screen.
  box.useCenterOffset = true;
  box.centerOffset = {-10, 0};
  EXPECT_TRUE(box.IsInScreen(ShapePose::FromRotation({206, 0}, 0)));

  STGBoundingBox square;
  square.type = BoxType::Square;
  square.width = 10;
  // A square takes both sides from width and the larger scale factor: 10 * 3 = 30. With half size
  // 15, y = 238 reaches down to 223 and 239.5 to 224.5.
  EXPECT_EQ(square.GetScaledSize({1, 3}), Vec2(30, 30));
  EXPECT_TRUE(square.IsInScreen(ShapePose::FromRotation({0, 238}, 0, {1, 3})));
  EXPECT_FALSE(square.IsInScreen(ShapePose::FromRotation({0, 239.5f}, 0, {1, 3})));

  // An empty box tests the position alone.
  STGBoundingBox empty;
  empty.SetEmpty();
  EXPECT_EQ(empty.GetScaledSize({5, 5}), Vec2(0, 0));
  EXPECT_TRUE(empty.IsInScreen(ShapePose::FromRotation({192, 224}, 0)));
  EXPECT_FALSE(empty.IsInScreen(ShapePose::FromRotation({192.01f, 0}, 0)));
  EXPECT_TRUE(empty.IsInScreen(ShapePose::FromRotation({202, 0}, 0), 20, 0));
}

TEST(STGBoundingBox, SnapshotAndRestore) {
  STGBoundingBox box;
  box.type = BoxType::Rectangle;
  box.width = 4;
  box.SaveOriginalShape();
  box.SetEmpty();
  // The first save wins: this one, made while the box is empty, must not replace the stored
  // rectangle, or the restore would bring back the empty shape.
  box.SaveOriginalShape();
  box.RestoreOriginalShape();
  EXPECT_EQ(box.type, BoxType::Rectangle);
  EXPECT_EQ(box.width, 4.0f);
  STGBoundingBox copy;
  copy.CopyShapeFrom(box);
  EXPECT_EQ(copy.type, BoxType::Rectangle);
}

TEST(STGCollider, AuthoredFieldsReadFromTemplateData) {
  STGCollider c;
  // Template data holds the type as a number, 2 for OBB, so renumbering ColliderType would change
  // what such data means.
  eng::ReadFields(eng::Json::parse(R"({"type": 2, "rectangle_width": 6, "rectangle_centerOffset": [1, 2]})"), c);
  EXPECT_EQ(c.type, ColliderType::OBB);
  EXPECT_EQ(c.rectangle_width, 6.0f);
  EXPECT_EQ(c.rectangle_centerOffset, Vec2(1, 2));
}

}  // namespace
