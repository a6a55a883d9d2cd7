/*
 * Drives BaseObject through a small recording subclass and checks its life cycle, its set of
 * children, its hit shape, and what it passes to a sprite renderer. The fixture builds objects
 * that are initialized but not spawned, and each test then spawns, ticks, links or destroys them
 * by hand. Despawning, recycling and destroying are separate steps here, and several tests depend
 * on that difference. Serial numbers and draw orders come from static counters, so the tests that
 * use them reset them first.
 */
#include "stg/base_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_materials.h"

namespace qv {
namespace {

// Recycle only counts unless recycleDestroys is set, so a recycled object normally stays alive and
// the test can still read its fields.
class Obj : public BaseObject {
 public:
  // Holds frameTime as seen by each update: the length tells how many updates ran, the values how
  // they were numbered.
  std::vector<int> seenFrames;
  int recycles = 0;
  int destroyedHooks = 0;
  bool collisionDisabled = false;
  bool recycleDestroys = false;

  bool IsCollisionDisabled() const override { return collisionDisabled; }
  void Recycle() override {
    ++recycles;
    if (recycleDestroys) BaseObject::Recycle();
  }

 protected:
  void OnUpdate() override { seenFrames.push_back(frameTime); }
  // The member count goes away with the object, so a test that looks after the destruction passes
  // in a pointer to its own counter.
  void OnDestroyed() override {
    ++destroyedHooks;
    if (destroyedHookCount) ++*destroyedHookCount;
  }

 public:
  int* destroyedHookCount = nullptr;  // outlives the object
};

class BaseObjectTest : public ::testing::Test {
 protected:
  // A negative radius, the default, means no collider at all, while 0 still adds one. The collider
  // goes on before Initialize, so it is already there when the object sets itself up.
  Obj* Make(const std::string& name, eng::Vec3 pos = {0, 0, 0}, float radius = -1.0f) {
    auto* go = eng::GameObject::Create(name);
    go->GetTransform()->SetPosition(pos);
    if (radius >= 0.0f) {
      auto* shape = go->AddComponent<STGCollider>();
      shape->type = ColliderType::Circle;
      shape->circle_radius = radius;
    }
    auto* obj = go->AddComponent<Obj>();
    obj->Initialize();
    return obj;
  }
  // Links a child the way spawners do: parent, AddChild, then Spawn.
  static void Fire(Obj* parent, Obj* child) {
    child->parent = parent;
    parent->AddChild(child);
    child->Spawn();
  }

  // GoogleTest builds a new fixture for each test, so no test shares this scope with another.
  eng::EngineTestScope engine_;
};

TEST_F(BaseObjectTest, TicksCountFramesOnlyWhileSpawnedAndRespawnRestarts) {
  ObjectIdGenerator::Reset();
  Obj* o = Make("o");
  // Must leave no trace: had this tick counted, the first frame seen after the spawn would not be
  // 1.
  o->Tick();  // not spawned yet
  o->Spawn();
  EXPECT_EQ(o->GetSpawnSerial(), -2147483647);
  o->Tick();
  o->Tick();
  o->Tick();
  EXPECT_EQ(o->seenFrames, (std::vector<int>{1, 2, 3}));
  o->Despawn();
  o->Tick();
  EXPECT_EQ(o->seenFrames.size(), 3u);
  o->Spawn();
  EXPECT_EQ(o->FrameTime(), 0);
  EXPECT_EQ(o->GetSpawnSerial(), -2147483646);
  o->Spawn();  // already spawned: no new serial
  EXPECT_EQ(o->GetSpawnSerial(), -2147483646);
}

TEST_F(BaseObjectTest, SpawnSerialsWrapAtThirtyTwoBits) {
  ObjectIdGenerator::Reset();
  // Ids count up from -2147483647 after a reset, so with three taken the fourth is -2147483644.
  for (int i = 0; i < 3; ++i) ObjectIdGenerator::NextId();
  EXPECT_EQ(ObjectIdGenerator::NextId(), -2147483644);
}

TEST_F(BaseObjectTest, DespawningAParentLetsItsChildrenGoOn) {
  Obj* p = Make("p");
  Obj* a = Make("a");
  Obj* b = Make("b");
  p->Spawn();
  Fire(p, a);
  Fire(p, b);
  // Despawn cuts the links on both sides but leaves the children spawned; DespawnChildren is the
  // call that ends them.
  p->Despawn();
  EXPECT_TRUE(a->IsSpawned());
  EXPECT_TRUE(b->IsSpawned());
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(p->GetChildCount(), 0);
  EXPECT_TRUE(p->GetChildren().empty());
}

TEST_F(BaseObjectTest, DespawnChildrenTakesAllChildrenInOrderAndLeavesTheSetEmpty) {
  Obj* p = Make("p");
  p->Spawn();
  std::vector<Obj*> kids;
  for (int i = 0; i < 5; ++i) {
    kids.push_back(Make("k" + std::to_string(i)));
    Fire(p, kids.back());
  }
  // A despawned child leaves the set; the others keep their order.
  kids[1]->Despawn();
  EXPECT_EQ(p->GetChildCount(), 4);
  std::vector<Obj*> order;
  for (BaseObject* c : p->GetChildren())
    if (c) order.push_back(static_cast<Obj*>(c));
  EXPECT_EQ(order, (std::vector<Obj*>{kids[0], kids[2], kids[3], kids[4]}));

  p->DespawnChildren();
  for (Obj* k : kids) EXPECT_FALSE(k->IsSpawned());
  // DespawnChildren also recycles each child it ends. A plain Despawn does not, so kids[1] keeps a
  // count of 0.
  EXPECT_EQ(kids[0]->recycles, 1);
  EXPECT_EQ(kids[1]->recycles, 0);  // already gone from the set
  EXPECT_EQ(p->GetChildCount(), 0);
  EXPECT_TRUE(p->GetChildren().empty());
  EXPECT_TRUE(p->IsSpawned());
}

TEST_F(BaseObjectTest, ManyChildrenComeAndGoWithoutLosingOrder) {
  Obj* p = Make("p");
  p->Spawn();
  std::vector<Obj*> kids;
  for (int i = 0; i < 100; ++i) {
    kids.push_back(Make("k"));
    Fire(p, kids.back());
  }
  // Takes out 34 of the 100 (0, 3, up to 99), leaving 66 whose order must hold.
  for (int i = 0; i < 100; i += 3) kids[i]->Despawn();  // enough to tidy the set
  std::vector<Obj*> expected, seen;
  for (int i = 0; i < 100; ++i)
    if (i % 3 != 0) expected.push_back(kids[i]);
  for (BaseObject* c : p->GetChildren())
    if (c) seen.push_back(static_cast<Obj*>(c));
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(p->GetChildCount(), int(expected.size()));
  for (Obj* k : expected) k->Despawn();
  EXPECT_EQ(p->GetChildCount(), 0);
}

TEST_F(BaseObjectTest, ChildrenCanBeDespawnedWhileWalkingTheSet) {
  Obj* p = Make("p");
  p->Spawn();
  std::vector<Obj*> kids;
  for (int i = 0; i < 64; ++i) {
    kids.push_back(Make("k"));
    Fire(p, kids.back());
  }
  // Each Despawn removes the child from the very set being walked. If removal shifted the later
  // entries down at once, the walk would step over the next child and leave it spawned.
  for (BaseObject* c : p->GetChildren())
    if (c) c->Despawn();
  for (Obj* k : kids) EXPECT_FALSE(k->IsSpawned());
  EXPECT_EQ(p->GetChildCount(), 0);
  // The emptied set is reused by the next child.
  Fire(p, kids[0]);
  // Checks size() rather than the child count, so slots left over from the 64 departed children
  // would show.
  EXPECT_EQ(p->GetChildren().size(), 1u);
}

TEST_F(BaseObjectTest, DestroyedObjectsLeaveNoLinksBehind) {
  Obj* p = Make("p");
  Obj* a = Make("a");
  Obj* b = Make("b");
  p->Spawn();
  Fire(p, a);
  Fire(p, b);
  // The child is destroyed while still spawned and linked, so the destruction itself has to take
  // it out of the set.
  eng::DestroyImmediate(a->GetGameObject());
  EXPECT_EQ(p->GetChildCount(), 1);
  p->DespawnChildren();  // must not touch the destroyed child
  EXPECT_EQ(b->recycles, 1);

  Obj* c = Make("c");
  Fire(p, c);
  // The other direction: the parent goes first, and the child must drop its pointer before its own
  // Despawn below.
  eng::DestroyImmediate(p->GetGameObject());
  EXPECT_EQ(c->GetParent(), nullptr);
  c->Despawn();
}

TEST_F(BaseObjectTest, AChildSitsInOneSetOnly) {
  Obj* p = Make("p");
  Obj* q = Make("q");
  Obj* k = Make("k");
  p->AddChild(k);
  // Added twice on purpose: a duplicate entry would survive the move to q and leave p with a count
  // of 1.
  p->AddChild(k);
  q->AddChild(k);
  EXPECT_EQ(p->GetChildCount(), 0);
  EXPECT_EQ(q->GetChildCount(), 1);
}

TEST_F(BaseObjectTest, DestroySelfRunsOnceAndTheHookRuns) {
  Obj* o = Make("o");
  o->recycleDestroys = true;
  o->Spawn();
  o->Despawn();
  o->Recycle();
  int hooks = 0;
  // Set only after Recycle, so a hook that had already run there would leave this at 0 and fail
  // the check below.
  o->destroyedHookCount = &hooks;
  o->DestroySelf();
  o->DestroySelf();
  EXPECT_TRUE(o->IsDestroyed());
  // After the frame the object is gone and o may not be used, so only the Ref can tell.
  eng::Ref<Obj> ref(o);
  engine_.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(hooks, 1);
}

// A pooled object comes back elsewhere and is tested before the next
// refresh of the step (spawned in the collision pass, or by a task).
TEST_F(BaseObjectTest, SpawnPlacesTheHitShapeWhereTheObjectNowIs) {
  Obj* o = Make("o", {0, 0, 0}, 1.0f);
  o->Spawn();
  o->UpdateCollider();
  o->Despawn();
  o->GetTransform()->SetPosition({50, 0, 0});
  o->GetTransform()->SetLocalScale({3, 3, 1});
  o->Spawn();
  // No UpdateCollider since the move, so Spawn must have refreshed the shape. Radius 1 at scale 3
  // gives 3, plus the tester's 1 makes a reach of 4 against a distance of 3.5; the unscaled radius
  // would reach only 2 and miss.
  EXPECT_TRUE(o->HitTestCircle({53.5f, 0}, 1.0f));
  EXPECT_FALSE(o->HitTestCircle({0, 0}, 1.0f));
}

TEST_F(BaseObjectTest, HitShapeSizesIgnoreMirroring) {
  auto* go = eng::GameObject::Create("o");
  auto* shape = go->AddComponent<STGCollider>();
  shape->type = ColliderType::Circle;
  shape->circle_radius = 2;
  go->AddComponent<eng::SpriteRenderer>();
  auto* o = go->AddComponent<Obj>();
  o->Initialize();
  o->Spawn();
  o->SetFlipX(true);  // local scale x becomes -1
  o->UpdateCollider();
  EXPECT_FLOAT_EQ(shape->GetScaledRadius(), 2.0f);
  EXPECT_TRUE(o->HitTestCircle({3.5f, 0}, 2.0f));
  // Radius 2 at scale -2 must give 4, not -4. The box below follows the same rule: half of 4 times
  // 2 is 4, and half of 6 times 2 is 6, with SetType alone bringing the new sizes into effect.
  go->GetTransform()->SetLocalScale({-2, 2, 1});
  o->UpdateCollider();
  EXPECT_FLOAT_EQ(shape->GetScaledRadius(), 4.0f);
  shape->rectangle_width = 4;
  shape->rectangle_height = 6;
  shape->SetType(ColliderType::AABB);
  EXPECT_FLOAT_EQ(shape->GetScaledHalfWidth(), 4.0f);
  EXPECT_FLOAT_EQ(shape->GetScaledHalfHeight(), 6.0f);
}

// The circles overlap throughout (distance 3, radii 5 and 5), so each miss comes from a flag or an
// absent shape. The Raw variants ignore the flags: one is tried with the other object disabled,
// one with the object itself disabled.
TEST_F(BaseObjectTest, HitTestObjectHonoursBothDisabledFlags) {
  Obj* a = Make("a", {0, 0, 0}, 5.0f);
  Obj* b = Make("b", {3, 0, 0}, 5.0f);
  Obj* noShape = Make("n", {0, 0, 0});
  a->UpdateCollider();
  b->UpdateCollider();
  EXPECT_TRUE(a->HitTestObject(b));
  EXPECT_FALSE(a->HitTestObject(noShape));
  EXPECT_FALSE(noShape->HitTestObject(a));
  b->collisionDisabled = true;
  EXPECT_FALSE(a->HitTestObject(b));
  EXPECT_TRUE(a->HitTestRaw(b->GetCollider()));
  b->collisionDisabled = false;
  a->collisionDisabled = true;
  EXPECT_FALSE(a->HitTestObject(b));
  EXPECT_FALSE(a->HitTestCircle({0, 0}, 1.0f));
  EXPECT_TRUE(a->HitTestCircleRaw({0, 0}, 1.0f));
}

TEST_F(BaseObjectTest, OnScreenWithoutABoxTestsThePosition) {
  // The field spans 192 by 224 either side of the origin, edges included. Half the margin counts
  // on each side: 20 moves the right edge to 202, so 202 is inside and 202.5 is not.
  const struct {
    eng::Vec3 pos;
    float margin;
    bool inside;
  } cases[] = {
      {{192, 224, 0}, 0, true},    {{192.01f, 0, 0}, 0, false}, {{202, 0, 0}, 20, true},
      {{202.5f, 0, 0}, 20, false}, {{-192, -224, 0}, 0, true},  {{0, -224.5f, 0}, 0, false},
  };
  for (const auto& c : cases) {
    Obj* o = Make("o", c.pos);
    EXPECT_EQ(o->IsInScreenWithMargin(c.margin, c.margin), c.inside) << c.pos.x << "," << c.pos.y << " m" << c.margin;
  }
}

TEST_F(BaseObjectTest, AlphaIsClampedAndTheTwoFactorVariantShowsTheProduct) {
  auto* go = eng::GameObject::Create("o");
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  auto* o = go->AddComponent<Obj>();
  o->Initialize();
  ASSERT_EQ(o->GetSpriteRenderer(), r);
  o->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  o->SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
  o->SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(o->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(o->GetColor().g, 0.4f);

  struct Multi : BaseObject_MultiAlpha {};
  auto* planeGo = eng::GameObject::Create("plane");
  auto* pr = planeGo->AddComponent<eng::SpriteRenderer>();
  // Set before Initialize, which takes the renderer's current alpha as the primary factor.
  pr->SetColor({1, 1, 1, 0.9f});
  auto* m = planeGo->AddComponent<Multi>();
  m->Initialize();
  EXPECT_FLOAT_EQ(m->primaryAlpha, 0.9f);
  m->SetSecondaryAlpha(0.5f);
  m->SetAlpha(0.8f);
  EXPECT_FLOAT_EQ(m->GetAlpha(), 0.4f);
  // Clamped to 1, so the shown alpha returns to 0.8: the primary factor was kept apart from the
  // product 0.4.
  m->SetSecondaryAlpha(1.5f);
  EXPECT_FLOAT_EQ(m->GetSecondaryAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(m->GetAlpha(), 0.8f);
  m->SetColor({1, 0, 0, 2.0f});  // the colour's alpha is taken unclamped
  EXPECT_FLOAT_EQ(m->primaryAlpha, 2.0f);
}

TEST_F(BaseObjectTest, FlipSetsTheRenderersOwnScaleToUnit) {
  auto* go = eng::GameObject::Create("o");
  go->GetTransform()->SetLocalScale({2, 3, 4});
  go->AddComponent<eng::SpriteRenderer>();
  auto* o = go->AddComponent<Obj>();
  o->Initialize();
  // Flipping writes x as -1 or 1 and loses the size 2, while y and z stay. A caller that wants
  // another x scale has to set it after the flip.
  o->SetFlipX(true);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(-1, 3, 4));
  o->SetFlipX(false);
  EXPECT_EQ(go->GetTransform()->GetLocalScale(), eng::Vec3(1, 3, 4));
}

TEST_F(BaseObjectTest, WithoutARendererDrawingDoesNothingAndGettersGiveDefaults) {
  Obj* o = Make("bare");
  o->SetColor({0, 0, 0, 0});
  o->SetAlpha(0.3f);
  o->SetSortingLayer("bullet_normal");
  o->SetSortingOrder(12);
  o->SetVisible(false);
  o->SetAdditive(true);
  o->SetFlipX(true);
  // The getters answer with fixed defaults, not the values just set: white although black was
  // given, alpha 1 although 0.3 was.
  EXPECT_EQ(o->GetColor(), eng::Color::White());
  EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
  EXPECT_EQ(o->GetSortingLayer(), "");
  EXPECT_EQ(o->GetSortingOrder(), 0);
  EXPECT_EQ(o->GetSprite(), nullptr);
  EXPECT_EQ(o->GetTransform()->GetLocalScale(), eng::Vec3(1, 1, 1));
  EXPECT_EQ(SortingOrderCounter::NextOrderFor(o), 0);
}

TEST_F(BaseObjectTest, NextDrawOrderFollowsTheObjectsLayer) {
  SortingOrderCounter::ResetAll();
  auto* go = eng::GameObject::Create("o");
  go->AddComponent<eng::SpriteRenderer>();
  auto* o = go->AddComponent<Obj>();
  o->Initialize();
  o->SetSortingLayer("effect_fg");
  // Compared with the next call rather than a fixed number, so the test does not depend on where a
  // layer's count starts.
  const int first = SortingOrderCounter::NextOrderFor(o);
  EXPECT_EQ(SortingOrderCounter::NextOrderFor(o), first + 1);
  o->SetAdditive(true);
  EXPECT_EQ(go->GetComponent<eng::SpriteRenderer>()->GetSharedMaterial(), StgMaterials::Get(true));
}

}  // namespace
}  // namespace qv
