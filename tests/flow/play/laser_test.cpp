/*
 * Builds line, bend and segment lasers by hand, fires them from small sets of data fields and
 * checks them step by step in a test rig. The helpers create the objects a laser needs, connect
 * them and initialise it; Fire then sets it up and spawns it, and the tests step the rig and read
 * hits, trail points, meshes or renderer state. Erasing is checked by swapping the hook that
 * supplies items for a counter. The last test takes the other way in: a compiled emitter fires
 * lasers built from the factory's templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "barrage/bullet_factory.h"
#include "barrage/lasers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "play_rig.h"
#include "stg/item_object.h"
#include "stg/stg_math.h"

namespace qv {
namespace {

std::shared_ptr<BulletRuntimeData> Data(const std::string& fields) { return StillBulletData(fields); }

// Puts the renderer two levels down, under its own root object, so a laser can scale or move the
// root apart from the sprite. The root is handed back through the last parameter when a caller
// asks for it.
eng::SpriteRenderer* ChildRenderer(eng::Transform* parent, const char* name, eng::Transform** root = nullptr) {
  eng::GameObject* r = eng::GameObject::Create(std::string(name) + "Root");
  r->GetTransform()->SetParent(parent, false);
  eng::GameObject* go = eng::GameObject::Create(name);
  go->GetTransform()->SetParent(r->GetTransform(), false);
  if (root) *root = r->GetTransform();
  return go->AddComponent<eng::SpriteRenderer>();
}

// Setup must come before Spawn, as it supplies the data, position and direction the laser starts
// with. Type and colour are fixed here, so a test that looks for a colour change starts from Red.
template <class T>
void Fire(T* laser, const std::string& fields, eng::Vec2 pos, float dir) {
  laser->Setup(0, Data(fields), BulletType::Laser, BulletStyle::Dot, ColorStyle::Red, pos, dir, nullptr, false, 0);
  laser->Spawn();
}

// A line laser built as the content's template is: body on the root, a
// muzzle glow under an unscaled root, a round hit shape.
LineLaser* MakeLine() {
  // Renderers, hit shape and muzzle root are all connected before Initialize, which is the last
  // step in each of these builders.
  eng::GameObject* go = eng::GameObject::Create("line");
  go->AddComponent<eng::SpriteRenderer>();
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = 6.0f;
  auto* laser = go->AddComponent<LineLaser>();
  laser->body = go->GetComponent<eng::SpriteRenderer>();
  eng::Transform* root = nullptr;
  laser->shootPoint = ChildRenderer(go->GetTransform(), "shootPoint", &root);
  laser->shootPointRoot = root;
  laser->Initialize();
  return laser;
}

BendLaser* MakeBend() {
  eng::GameObject* go = eng::GameObject::Create("bend");
  // The mesh sits on a child object, and the laser reaches it through laserRendererObj.
  eng::GameObject* mesh = eng::GameObject::Create("mesh");
  mesh->GetTransform()->SetParent(go->GetTransform(), false);
  mesh->AddComponent<eng::MeshFilter>();
  mesh->AddComponent<eng::MeshRenderer>();
  auto* laser = go->AddComponent<BendLaser>();
  laser->laserRendererObj = mesh->GetTransform();
  laser->Initialize();
  return laser;
}

SegmentLaser* MakeSegment() {
  eng::GameObject* go = eng::GameObject::Create("segment");
  auto* laser = go->AddComponent<SegmentLaser>();
  eng::Transform *headRoot = nullptr, *shootRoot = nullptr;
  laser->body = ChildRenderer(go->GetTransform(), "body");
  laser->head = ChildRenderer(go->GetTransform(), "head", &headRoot);
  laser->shootPoint = ChildRenderer(go->GetTransform(), "shootPoint", &shootRoot);
  laser->headRoot = headRoot;
  laser->shootPointRoot = shootRoot;
  // The same three renderers are also listed in spriteRendererInfos, next to the named fields.
  for (eng::SpriteRenderer* r : {laser->body.Get(), laser->head.Get(), laser->shootPoint.Get()})
    laser->spriteRendererInfos.push_back({r, true, true});
  // The length at which the beam counts as fully grown: the tests below expect the tail to trail
  // the head by 64 units.
  laser->baseBodyLength = 64.0f;
  laser->Initialize();
  return laser;
}

// 32 x 16 pixels at 4 bytes make 2048 bytes, all 255. Each call returns a separate texture, so two
// of them can be told apart by pointer.
std::shared_ptr<eng::Texture> Tex() {
  return std::make_shared<eng::Texture>("bent", 32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 255));
}

// Counts the score items an erase asks for (no item templates needed).
struct DropCounter {
  // Static because the lambda below captures nothing and so cannot reach an instance. A new
  // counter starts again from 0, so two must not be alive at once.
  static inline int drops = 0;
  // Initialised before the constructor body replaces the hook, so it holds the previous one for
  // the destructor to put back.
  decltype(ItemDrops::acquire) saved = ItemDrops::acquire;
  DropCounter() {
    drops = 0;
    ItemDrops::acquire = [](DropItemType type) -> ItemObject* {
      if (type == DropItemType::BulletScore) ++drops;
      return nullptr;
    };
  }
  ~DropCounter() { ItemDrops::acquire = saved; }
};

eng::Vec3 Pos(const BaseObject* b) { return b->GetTransform()->GetPosition(); }

// Aiming takes steps 1 to 60, so hits run from 61 to 191, which is 131 steps. The laser then stays
// until step 200 without hitting. The plane sits on the laser's origin throughout, so a gap in the
// hits cannot come from movement.
TEST(LineLaser, AimsHarmlesslyThenHitsEveryStepAndStopsBeforeItsEnd) {
  PlayRig rig;
  LineLaser* laser = MakeLine();
  Fire(laser, R"("lifeTime": "200", "laserAimTime": "60", "moveSpeed": "3")", {0, 0}, 0.0f);
  FixturePlane* plane = rig.SpawnPlane({0, 0, 0});
  std::vector<int> hitSteps, grazeSteps;
  for (int step = 1; step <= 200; ++step) {
    // Counts are taken before the step, so a rise is credited to the step that caused it.
    const int hits = plane->hits, grazes = plane->grazes;
    rig.Step();
    if (plane->hits > hits) hitSteps.push_back(step);
    if (plane->grazes > grazes) grazeSteps.push_back(step);
    ASSERT_TRUE(laser->IsSpawned()) << "a hit must not use the laser up, step " << step;
  }
  ASSERT_FALSE(hitSteps.empty());
  EXPECT_EQ(hitSteps.front(), 61);
  EXPECT_EQ(hitSteps.back(), 191);
  EXPECT_EQ(hitSteps.size(), 131u) << "a hit in every overlapping step";
  ASSERT_GE(grazeSteps.size(), 3u);
  EXPECT_EQ(grazeSteps[0], 61);
  EXPECT_EQ(grazeSteps[1], 69) << "grazed again 8 steps later, not sooner";
  EXPECT_EQ(grazeSteps[2], 77);
  EXPECT_EQ(Pos(laser).x, 0.0f) << "a line laser does not fly";
  rig.Step();
  EXPECT_FALSE(laser->IsSpawned()) << "removed in step life + 1";
}

// While aiming, the width is 2 x 0.25 = 0.5, so the muzzle root is scaled by 1 / 0.5 = 2 to cancel
// it. At full width 2 the root drops to 0.5, and the product stays 1.
TEST(LineLaser, WidensFromItsAimingWidthAndKeepsTheMuzzleUnscaled) {
  PlayRig rig;
  LineLaser* laser = MakeLine();
  Fire(laser, R"("lifeTime": "100", "laserAimTime": "10", "sizeScaleW": "2", "laserStartSizeScaleW": "0.25",
                 "laserStartColorAlpha": "0.5")",
       {0, 0}, 0.0f);
  EXPECT_FLOAT_EQ(laser->GetTransform()->GetLocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(laser->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(laser->shootPointRoot.Get()->GetLocalScale().x, 2.0f);
  rig.Step(10 + LineLaser::fadeFrames);
  EXPECT_FLOAT_EQ(laser->GetTransform()->GetLocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(laser->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(laser->shootPointRoot.Get()->GetLocalScale().x, 0.5f);
}

// Whole 32-unit stretches decide the number of points, which are then spaced evenly to both ends.
// A length of 100 holds three, so four points lie 33.333 apart; 31 holds none, which leaves the
// start point alone, as does 0.
TEST(LineLaser, ErasePointsEveryThirtyTwoUnitsAlongItsFacingAndOneItemEach) {
  PlayRig rig;
  struct Case {
    float length;
    std::vector<float> along;
  };
  for (const Case& c : {Case{100.0f, {0.0f, 33.333f, 66.667f, 100.0f}}, Case{31.0f, {0.0f}}, Case{0.0f, {0.0f}}}) {
    SCOPED_TRACE(c.length);
    LineLaser* laser = MakeLine();
    Fire(laser, R"("lifeTime": "100", "laserAimTime": "0")", {-50, 20}, 0.0f);
    // Set after firing, so that the case's length is the one in force when the points are
    // collected.
    laser->spriteLength = c.length;
    std::vector<eng::Vec3> points;
    laser->CollectErasePoints(points);
    ASSERT_EQ(points.size(), c.along.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, -50.0f + c.along[i], 0.01f);
      EXPECT_FLOAT_EQ(points[i].y, 20.0f);
    }
    // Lives for one pass of the loop, so each case counts from 0 and the hook is restored before
    // the next laser is built.
    DropCounter items;
    laser->Erase(true);
    EXPECT_EQ(DropCounter::drops, static_cast<int>(c.along.size()));
    EXPECT_FALSE(laser->IsSpawned());
  }
}

TEST(Laser, IgnoresShapeChanges) {
  PlayRig rig;
  LineLaser* laser = MakeLine();
  Fire(laser, R"("lifeTime": "100")", {0, 0}, 0.0f);
  auto sprite = laser->body.Get()->GetSprite();
  laser->ChangeStyle(BulletStyle::Dot, ColorStyle::Blue, nullptr, nullptr);
  EXPECT_EQ(laser->colorStyle, ColorStyle::Red);
  EXPECT_EQ(laser->body.Get()->GetSprite(), sprite);
}

// A bent laser flying right at 10 units a step for `steps` steps.
BendLaser* FlyBend(PlayRig& rig, const std::string& height, int steps) {
  // The height is the limit on trail points. The starting position is a point too, so 19 steps
  // give 20 points if the limit allows.
  BendLaser* laser = MakeBend();
  Fire(laser, R"("lifeTime": "500", "moveSpeed": "10", "sizeScaleH": ")" + height + R"(")", {-150, 0}, 0.0f);
  rig.Step(steps);
  return laser;
}

// The first two and last two points do not hit. Four points leave nothing, five leave point 2, and
// six leave points 2 and 3. Twelve steps are enough to fill the longest of these trails.
TEST(BendLaser, OnlyTrailPointsAwayFromBothEndsHit) {
  PlayRig rig;
  struct Case {
    const char* height;
    std::vector<bool> hits;
  };
  for (const Case& c : {Case{"4", {false, false, false, false}}, Case{"5", {false, false, true, false, false}},
                        Case{"6", {false, false, true, true, false, false}}}) {
    SCOPED_TRACE(c.height);
    BendLaser* laser = FlyBend(rig, c.height, 12);
    ASSERT_EQ(laser->trailPoints.size(), c.hits.size());
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      const eng::Vec3 p = laser->trailPoints[i];
      EXPECT_EQ(laser->HitTestCircleRaw({p.x, p.y}, 0.5f), c.hits[i]) << "point " << i;
    }
  }
}

TEST(BendLaser, LoweringTheHeightStopsGrowthWithoutShortening) {
  PlayRig rig;
  BendLaser* laser = FlyBend(rig, "10", 15);
  ASSERT_EQ(laser->trailPoints.size(), 10u);
  // A limit below the present count freezes the trail at 10 points instead of cutting it to 3.
  // Raised to 12, it grows again, and two of the five steps are enough to fill it.
  laser->SetScaleY(3.0f);
  rig.Step(5);
  EXPECT_EQ(laser->trailPoints.size(), 10u);
  laser->SetScaleY(12.0f);
  rig.Step(5);
  EXPECT_EQ(laser->trailPoints.size(), 12u);
}

TEST(BendLaser, KeepsItsShapeWhileStillAndOneLoneTrailPointDrawsNothing) {
  PlayRig rig;
  // A strip needs two points to span a segment, so a single one leaves the mesh without vertices.
  BendLaser* one = FlyBend(rig, "1", 5);
  EXPECT_EQ(one->trailPoints.size(), 1u);
  EXPECT_TRUE(one->GetMesh()->vertices.empty());
  EXPECT_TRUE(one->IsInScreen()) << "empty bounds at the origin pass the screen test";

  BendLaser* laser = FlyBend(rig, "8", 10);
  laser->moveSpeed = 0.0f;
  // Trail and vertices are copied, not referenced, so the later comparison is with the state
  // before the 20 still steps.
  const auto trail = laser->trailPoints;
  const auto verts = laser->GetMesh()->vertices;
  rig.Step(20);
  EXPECT_EQ(laser->trailPoints, trail);
  EXPECT_EQ(laser->GetMesh()->vertices, verts);
}

// Converting a float that is infinite, NaN or too large to an integer is undefined in C++, so the
// limit has to be settled before the conversion. NaN falls to the smallest trail, one point.
TEST(BendLaser, AHugeOrBrokenHeightIsCappedNotAllocated) {
  PlayRig rig;
  BendLaser* laser = MakeBend();
  for (float h : {1e12f, INFINITY}) {
    laser->SetScaleY(h);
    EXPECT_EQ(laser->maxPoints, BendLaser::kMaxTrailPoints);
  }
  laser->SetScaleY(NAN);
  EXPECT_EQ(laser->maxPoints, 1);
}

TEST(BendLaser, ErasesAtEveryEighthTrailPointInsideTheField) {
  PlayRig rig;
  // Nineteen steps of 10 take the laser from x -150 to 40, so the trail holds 20 points and none
  // is lost for lying outside the field.
  BendLaser* laser = FlyBend(rig, "20", 19);
  ASSERT_EQ(laser->trailPoints.size(), 20u);
  DropCounter items;
  laser->Erase(true);
  EXPECT_EQ(DropCounter::drops, 3);  // points 0, 8 and 16
}

// The mesh of a known trail, checked without drawing (null back end).
TEST(BendLaserMesh, StripVerticesTrianglesAndUvsForAKnownTrail) {
  PlayRig rig;
  BendLaser* laser = MakeBend();
  auto tex = Tex();
  // The sprite is 16 high, which becomes the strip's width, hence the half width of 8 below.
  laser->SetLaserSprites(std::make_shared<eng::Sprite>("b", tex, eng::Rect{0, 0, 32, 16}), nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(laser->textureWidth, 16.0f);
  Fire(laser, R"("lifeTime": "100", "moveSpeed": "10", "sizeScaleH": "3")", {0, 0}, -90.0f);  // up
  rig.Step(2);
  ASSERT_EQ(laser->trailPoints.size(), 3u);
  // Held by reference across the later step, so the laser has to refill this mesh rather than
  // replace it for the last checks to see the new strip.
  const eng::Mesh& m = *laser->GetMesh();
  ASSERT_EQ(m.vertices.size(), 6u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const float y = 10.0f * static_cast<float>(k);
    // Up the field the left-hand normal points to -x; half width 8.
    EXPECT_NEAR(m.vertices[2 * k].x, -8.0f, 1e-4f);
    EXPECT_NEAR(m.vertices[2 * k + 1].x, 8.0f, 1e-4f);
    EXPECT_NEAR(m.vertices[2 * k].y, y, 1e-4f);
    // Along the trail u runs from 1 at the oldest point to 0 at the newest, in steps of 1 / (3 -
    // 1) = 0.5.
    EXPECT_FLOAT_EQ(m.uv[2 * k].x, 1.0f - 0.5f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(m.uv[2 * k].y, 1.0f);
    EXPECT_FLOAT_EQ(m.uv[2 * k + 1].y, 0.0f);
  }
  // Point k owns vertices 2k and 2k + 1. Each pair of neighbouring points gives two triangles, so
  // three points make four triangles and twelve indices.
  EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));
  EXPECT_EQ(laser->GetMeshBounds().Min().y, 0.0f);
  EXPECT_EQ(laser->GetMeshBounds().Max().y, 20.0f);

  // A fourth point past the limit drops the oldest pair: the strip slides.
  laser->SetScaleY(3.0f);
  rig.Step();
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_NEAR(m.vertices[0].y, 10.0f, 1e-4f);
  EXPECT_NEAR(m.vertices[5].y, 30.0f, 1e-4f);
}

// Texture and colour go through each renderer's property block. If they were written to something
// both lasers share, the second laser would overwrite the first and these checks would fail.
TEST(BendLaserMesh, TextureAndColourStayWithEachRenderer) {
  PlayRig rig;
  BendLaser* a = MakeBend();
  BendLaser* b = MakeBend();
  auto ta = Tex(), tb = Tex();
  a->SetLaserSprites(std::make_shared<eng::Sprite>("a", ta, eng::Rect{0, 0, 32, 16}), nullptr, nullptr, nullptr);
  b->SetLaserSprites(std::make_shared<eng::Sprite>("b", tb, eng::Rect{0, 0, 32, 8}), nullptr, nullptr, nullptr);
  Fire(a, R"("lifeTime": "100", "moveSpeed": "1", "colorR": "255", "colorG": "0", "colorB": "0")", {0, 0}, 0.0f);
  Fire(b, R"("lifeTime": "100", "moveSpeed": "1", "colorR": "0", "colorG": "0", "colorB": "255", "colorAlpha": "0.5")",
       {0, 0}, 0.0f);
  rig.Step();
  eng::MaterialPropertyBlock pa, pb;
  a->GetMeshRenderer()->GetPropertyBlock(pa);
  b->GetMeshRenderer()->GetPropertyBlock(pb);
  EXPECT_EQ(pa.MainTexture(), ta);
  EXPECT_EQ(pb.MainTexture(), tb);
  EXPECT_EQ(pa.MainColor(), (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(pb.MainColor(), (eng::Color{0, 0, 1, 0.5f}));
  // Changes one laser's alpha after both are running; the other must still read 1 after the next
  // step.
  b->SetAlpha(0.25f);
  rig.Step();
  a->GetMeshRenderer()->GetPropertyBlock(pa);
  b->GetMeshRenderer()->GetPropertyBlock(pb);
  EXPECT_FLOAT_EQ(pa.MainColor().a, 1.0f);
  EXPECT_FLOAT_EQ(pb.MainColor().a, 0.25f);
}

// At 10 units a step the beam is 60 long after step 6 and passes 64 in step 7. After 12 steps the
// head is at -100 + 120 = 20, so the tail lies at -44.
TEST(SegmentLaser, ShowsItsShootPointUntilTheBeamFirstReachesFullLength) {
  PlayRig rig;
  SegmentLaser* laser = MakeSegment();
  Fire(laser, R"("lifeTime": "300", "moveSpeed": "10")", {-100, 0}, 0.0f);
  int hiddenAt = -1;
  for (int step = 1; step <= 12; ++step) {
    rig.Step();
    // Records the first step at which the renderer is off and keeps it.
    if (hiddenAt < 0 && !laser->shootPoint.Get()->IsEnabled()) hiddenAt = step;
  }
  EXPECT_EQ(hiddenAt, 7) << "the beam passes 64 units in step 7";
  EXPECT_NEAR(laser->tailPosition.x, -100.0f + 120.0f - 64.0f, 1e-3f);
  EXPECT_FLOAT_EQ(laser->GetTransform()->GetLocalScale().y, 1.0f);
  // Turning the laser off and on again switches its renderers back on, but must not bring back a
  // shoot point that has already been hidden.
  laser->SetVisible(false);
  laser->SetVisible(true);
  EXPECT_FALSE(laser->shootPoint.Get()->IsEnabled()) << "hidden for good";
  EXPECT_TRUE(laser->head.Get()->IsEnabled());
}

TEST(MultiSprites, OrdersFollowTheListAndNoRendererGivesDefaults) {
  PlayRig rig;
  eng::GameObject* go = eng::GameObject::Create("multi");
  auto* bullet = go->AddComponent<BulletObject_CS_MultiSprites>();
  // An entry without a renderer: the getters must skip it and answer with defaults.
  bullet->spriteRendererInfos.push_back({nullptr, true, true});
  bullet->Initialize();
  EXPECT_EQ(bullet->GetColor(), (eng::Color{1, 1, 1, 1}));
  EXPECT_EQ(bullet->GetAlpha(), 1.0f);
  EXPECT_EQ(bullet->GetSortingOrder(), 0);
  EXPECT_EQ(bullet->GetSortingLayer(), "");

  eng::GameObject* go3 = eng::GameObject::Create("multi3");
  auto* three = go3->AddComponent<BulletObject_CS_MultiSprites>();
  std::vector<eng::SpriteRenderer*> rs;
  for (int i = 0; i < 3; ++i) {
    rs.push_back(ChildRenderer(go3->GetTransform(), "r"));
    rs.back()->SetSortingLayerName("bullet_normal");
    rs.back()->SetSortingOrder(3 - i);  // authored in reverse: sorted at initialisation
  }
  // rs[0] alone has canSetColor off. Its authored order 3 is the highest, so it ends up last in
  // the sorted list.
  for (eng::SpriteRenderer* r : rs) three->spriteRendererInfos.push_back({r, r != rs[0], true});
  three->Initialize();
  EXPECT_EQ(three->spriteRendererInfos[0].spRenderer.Get(), rs[2]);
  // The lowest renderer takes the given order and the others follow above it. The getter reports
  // the topmost one, so it does not return the 500 that was set.
  three->SetSortingOrder(500);
  const int n = rs[2]->GetSortingOrder();
  EXPECT_EQ(n, 500);
  const int next = rs[1]->GetSortingOrder();
  EXPECT_EQ(rs[0]->GetSortingOrder(), next + 1);
  EXPECT_EQ(three->GetSortingOrder(), next + 1);
  three->SetColor({1, 0, 0, 1});
  EXPECT_EQ(rs[0]->GetColor(), (eng::Color{1, 1, 1, 1})) << "canSetColor off keeps its colour";
  // Alpha is clamped to 1, and it reaches rs[0] as well, although its colour may not be changed.
  three->SetAlpha(2.0f);
  EXPECT_EQ(rs[0]->GetColor().a, 1.0f);
  three->SetAlpha(0.5f);
  EXPECT_EQ(rs[0]->GetColor().a, 0.5f) << "alpha goes to every renderer";
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The emitters' laser shots come from the factory's laser templates, dressed
// with the (type, colour) sprites of the generated content.
TEST(LaserShots, EachLaserTypeFiresItsClassWithItsColoursSprites) {
  PlayRig rig;
  struct Case {
    int type;
    const char* sprite;
  };
  for (const Case& c : {Case{0, "line_3"}, Case{1, "segment_3"}, Case{2, "bent"}}) {
    SCOPED_TRACE(c.type);
    // The emitter starts at 1, lasts 1 and fires at interval 1, so two steps must add exactly one
    // bullet.
    auto barrage =
        rig.Compile(rig.Profile(R"({"emitters": [{"name": "e", "posX": 0, "posY": 0, "start": 1, "duration": 1,
        "emitInterval": "1", "bullet": {"bulletType": 1, "laserType": )" +
                                std::to_string(c.type) +
                                R"(, "colorStyle": 3, "useSpawnEffect": false, "lifeTime": "50"}}],
        "layers": [{"duration": 10, "loopCount": 1}]})"));
    ASSERT_TRUE(barrage);
    const int before = rig.LiveBullets();
    rig.StartEmitter(barrage);
    rig.Step(2);
    ASSERT_EQ(rig.LiveBullets(), before + 1);
    BulletObject_CS* shot = nullptr;
    // Keeps the last match, and the cast turns an empty slot into null, which the condition skips.
    for (BulletObject* b : rig.Controller().bulletList)
      if (auto* l = dynamic_cast<LaserObject_CS*>(b); l && static_cast<int>(l->bulletType) == 1) shot = l;
    ASSERT_TRUE(shot);
    // The cast proves which class was fired. Sprite names end in the colour number, so colour 3
    // gives line_3, or segment_3 with head_3.
    if (c.type == 0) {
      auto* line = dynamic_cast<LineLaser*>(shot);
      ASSERT_TRUE(line);
      EXPECT_EQ(line->body.Get()->GetSprite()->Name(), c.sprite);
      EXPECT_FLOAT_EQ(line->spriteLength, 64.0f);
    } else if (c.type == 1) {
      auto* seg = dynamic_cast<SegmentLaser*>(shot);
      ASSERT_TRUE(seg);
      EXPECT_EQ(seg->body.Get()->GetSprite()->Name(), c.sprite);
      EXPECT_EQ(seg->head.Get()->GetSprite()->Name(), "head_3");
    } else {
      auto* bend = dynamic_cast<BendLaser*>(shot);
      ASSERT_TRUE(bend);
      eng::MaterialPropertyBlock block;
      bend->GetMeshRenderer()->GetPropertyBlock(block);
      EXPECT_TRUE(block.MainTexture());
      EXPECT_FLOAT_EQ(bend->textureWidth, 16.0f);
    }
    // Ends the shot so that the next pass does not pick it up in its search.
    shot->EndLife(true);
  }
}

}  // namespace
}  // namespace qv
