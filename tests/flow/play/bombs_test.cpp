/*
 * Plays the player's bombs, shields and graze step by step on a PlayRig and checks damage, erased
 * bullets, invincibility and bomb counts. The fixture resets the static game state, then its
 * helpers spawn planes, bombs, targets and resting bullets. Its step counter is shared with
 * Target, which files spell damage under the step it arrived in, so a test can tell exactly when a
 * bomb first hurt. Bombs are either taken from the factory and spawned directly or cast by a plane
 * through the latched bomb key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/items.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_common_base.h"
#include "actors/my_plane_graze.h"
#include "actors/my_spell.h"
#include "actors/my_spell_ctrl.h"
#include "barrage/bullet_factory.h"
#include "barrage/my_plane_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "sound_log.h"
#include "stg/effect_object.h"
#include "stg/enemy_object.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/game_input.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "test_boss.h"

namespace qv {
namespace {

// An enemy that notes the damage of every step it is hit in.
class Target : public EnemyObject {
 public:
  // Points at the fixture's step counter and is set in SetUp(), before a target can be hit. It is
  // static so that targets can be added as components without further wiring.
  static inline const int* clock = nullptr;
  // Adds up all spell damage of one step. A step without a hit has no entry, so size() is the
  // number of steps with a hit, and damage arriving twice in a step shows as a doubled value.
  std::map<int, float> spellByStep;
  float normal = 0.0f;
  // Replaces the damage handling without calling the base, so nothing is taken off the target's
  // health here and it can be hit for hundreds of steps.
  void TakeDamage(const DamageInfo& d) override {
    spellByStep[*clock] += d.spellDamage;
    normal += d.normalDamage;
  }
};

class BombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Target::clock = &step;
    GameContext::bombActive = false;
    GameContext::dialogActive = false;
    GameContext::debugInvincible = false;
    GameContext::autoPreDeadSpell = false;
    GameContext::isReplay = false;
    GameContext::moveControl = MoveControlType::Keyboard;
    // The rig's stage is in play, so the bombs cast here are stamped with it.
    GameContext::stageState = GameControllerState::Play;
    // Tests that set no bomb count of their own rely on this reset leaving 3 bombs.
    PlayerStatus::ResetForNewRun();
    PlayerStatus::specialCardFlag = false;
    ReleaseKeys();
  }
  // These values are static and outlive the fixture, so a bomb flag or stage id left set would
  // change how the next test starts.
  void TearDown() override {
    ReleaseKeys();
    GameContext::bombActive = false;
    GameContext::stageState = GameControllerState::None;
    GameContext::controllerStageId.reset();
    PlayerStatus::specialCardFlag = false;
  }
  static void ReleaseKeys() {
    for (KeyStateInfo* k : {&GameInput::keyLeft, &GameInput::keyRight, &GameInput::keyUp, &GameInput::keyDown,
                            &GameInput::keyZ, &GameInput::keyX, &GameInput::keyShift})
      k->Clear();
  }
  // The counter goes up first, so hits during rig.Step() are filed under the new number and
  // spellByStep[step] reads the latest step. Logic tasks tick after the objects, if a controller
  // is there at all.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++step;
      rig.Step();
      if (LogicObjController* tasks = StageRegistry::LogicTasks()) tasks->Step();
    }
  }
  // Presses the bomb key for one step (with focus held when asked).
  void Bomb(bool focused = false) {
    // Focus is latched in the same step as the bomb key because it decides which bomb is cast, as
    // with Velda's needles and orb. Letting go of both afterwards makes the next call a new press.
    GameInput::keyShift.Latch(focused);
    GameInput::keyX.Latch(true);
    Step();
    GameInput::keyX.Latch(false);
    GameInput::keyShift.Latch(false);
  }

  MyPlaneCommonBase* Plane(PlayerCharacter who, eng::Vec3 at = {0.0f, -160.0f, 0.0f}) {
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(MyPlaneFactory::PathOf(who));
    EXPECT_NE(tpl, nullptr);
    eng::GameObject* go = tpl->Instantiate(at, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* plane = go->GetComponent<MyPlaneCommonBase>();
    // The object is placed first, then initialized, then spawned; the other helpers that build
    // objects keep this order too.
    plane->Initialize();
    plane->Spawn();
    return plane;
  }
  template <class B>
  B* TakeBomb(const char* path) {
    // The bomb comes back unspawned, so that a caller can still launch or move it before calling
    // Spawn(). The cast gives null when the template is not of the class asked for.
    auto* b = dynamic_cast<B*>(
        rig.factories.bulletFactory.SpawnPlayerBullet(eng::Resources::Load<eng::ObjectTemplate>(path)));
    EXPECT_NE(b, nullptr) << path;
    return b;
  }
  Target* SpawnTarget(eng::Vec2 at, float radius = 8.0f) {
    eng::GameObject* go = eng::GameObject::Create("target");
    go->GetTransform()->SetPosition({at.x, at.y, 0.0f});
    // The collider has to be on the object with its shape set before the target is initialized and
    // spawned.
    auto* c = go->AddComponent<STGCollider>();
    c->type = ColliderType::Circle;
    c->circle_radius = radius;
    auto* t = go->AddComponent<Target>();
    t->Initialize();
    t->Spawn();
    return t;
  }
  BulletObject_CS* StillBullet(eng::Vec2 pos) {
    BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
    // Zero speed and no spawn effect keep the bullet at its position and ready at once, so a test
    // can work with plain distances.
    b->Setup(0, StillBulletData(R"("moveSpeed": "0", "useSpawnEffect": false)"), BulletType::Normal, BulletStyle::Dot,
             ColorStyle::Red, pos, 0.0f, nullptr, false, 0);
    b->Spawn();
    return b;
  }
  int BulletScores() {
    int n = 0;
    // The list can hold other kinds of items; the cast counts the bullet scores alone.
    for (ItemObject* item : rig.Controller().itemList) n += dynamic_cast<ItemObject_BulletScore*>(item) != nullptr;
    return n;
  }
  // A live effect made from the template, other than `old` (particles here
  // never age, so earlier ones stay).
  EffectObject* LiveEffect(const std::string& templateName, const EffectObject* old = nullptr) {
    // rfind with position 0 tests for a prefix, so an instance whose name goes on after the
    // template's name still matches.
    for (EffectObject* e : rig.Controller().effectList)
      if (e && e != old && e->IsSpawned() && e->GetGameObject()->GetName().rfind(templateName, 0) == 0) return e;
    return nullptr;
  }
  // Steps until the object despawns; the count of steps it was still there after.
  int StepsAlive(BaseObject* o, int limit = 1000) {
    // The object may be destroyed during a step, so it is watched through a Ref and not through
    // the raw pointer. The step in which it vanishes is not counted: a bomb gone in step 231 gives
    // 230. An object that outlives the limit gives the limit.
    eng::Ref<BaseObject> ref(o);
    int alive = 0;
    while (alive < limit) {
      Step();
      if (!ref.Get() || !ref->IsSpawned()) return alive;
      ++alive;
    }
    return alive;
  }

  PlayRig rig;
  int step = 0;
};

// ---- each bomb's life ----

TEST_F(BombTest, EachBombLivesItsStepsAndHoldsTheBombFlagMeanwhile) {
  struct Case {
    const char* name;
    int alive;
  };
  const Case cases[] = {{"Quenrath", 230}, {"orb", 284}, {"reduced orb", 271}, {"Kelvorax", 389}, {"Pirell", 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    MySpellBase* b = nullptr;
    if (name == "Quenrath") b = TakeBomb<MySpell_Velda_Quenrath>("Player/Velda/Velda_Quenrath");
    if (name == "Kelvorax") b = TakeBomb<MySpell_Taskel_Kelvorax>("Player/Taskel/Taskel_Kelvorax");
    if (name == "Pirell") b = TakeBomb<MySpell_Pirell>("Player/Pirell/Pirell_Spell");
    if (name == "orb" || name == "reduced orb") {
      auto* orb = TakeBomb<MySpell_Velda_YingYangYu>("Player/Velda/Velda_YingYangYu");
      // The orb gets its start, direction and size here, before the shared Spawn() below.
      orb->Launch({0.0f, -160.0f}, -90.0f, name == "reduced orb");
      b = orb;
    }
    ASSERT_NE(b, nullptr);
    b->Spawn();
    // The flag goes up in Spawn() itself, before any step, and is down again once the bomb has
    // gone. That also leaves the next row a clear start.
    EXPECT_TRUE(GameContext::bombActive);
    EXPECT_EQ(StepsAlive(b), c.alive);
    EXPECT_FALSE(GameContext::bombActive);
  }
}

// ---- the plane casts ----

TEST_F(BombTest, ACastSpendsOneBombMakesThePlaneInvincibleAndASecondWaitsForTheFirst) {
  struct Case {
    PlayerCharacter who;
    bool focused;
    int invincible;
    const char* bombClass;
  };
  const Case cases[] = {
      {PlayerCharacter::Velda, false, 320, "Quenrath"},
      {PlayerCharacter::Velda, true, 320, "orb"},
      {PlayerCharacter::Taskel, false, 450, "Kelvorax"},
      {PlayerCharacter::Pirell, true, 320, "Pirell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bombClass);
    // Set again for each row, since the row before has spent two bombs.
    PlayerStatus::spellcardCount = 3;
    MyPlaneCommonBase* plane = Plane(c.who);
    Step();
    Bomb(c.focused);
    EXPECT_EQ(PlayerStatus::spellcardCount, 2);
    EXPECT_TRUE(plane->IsInvincible());
    EXPECT_EQ(plane->invincibleFrames, c.invincible);
    MySpellBase* bomb = nullptr;
    // The list can also hold ordinary shots, so the bomb is picked out by its class.
    for (MyBulletObjectBase* s : rig.Controller().playerBulletList)
      if (auto* b = dynamic_cast<MySpellBase*>(s)) bomb = b;
    ASSERT_NE(bomb, nullptr);
    const std::string kind = c.bombClass;
    // Each comparison works both ways: a Kelvorax or Pirell row also proves that neither of
    // Velda's bombs was cast.
    EXPECT_EQ(kind == "Quenrath", dynamic_cast<MySpell_Velda_Quenrath*>(bomb) != nullptr);
    EXPECT_EQ(kind == "orb", dynamic_cast<MySpell_Velda_YingYangYu*>(bomb) != nullptr);
    // Refused while the first lives, also once the plane is no longer invincible.
    plane->ClearInvincibility();
    Step();
    Bomb(c.focused);
    EXPECT_EQ(PlayerStatus::spellcardCount, 2);
    EXPECT_FALSE(plane->IsInvincible());
    eng::Ref<MySpellBase> first(bomb);
    // The longest bomb in the table above lives 389 steps, so 500 is enough, and a bomb that fails
    // to end cannot hang the test.
    for (int i = 0; i < 500 && first.Get() && first->IsSpawned(); ++i) Step();
    Bomb(c.focused);
    EXPECT_EQ(PlayerStatus::spellcardCount, 1);
    // Waits out the second bomb as well, because a bomb still flying would refuse the first cast
    // of the next row.
    for (int i = 0; i < 500 && GameContext::bombActive; ++i) Step();
    plane->Despawn();
  }
}

TEST_F(BombTest, ALauncherWithoutItsBombCastsNothingAndSaysSoOnce) {
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Pirell);
  auto* ctrl = dynamic_cast<MySpellCtrl_Pirell*>(plane->spellCtrlInfo.spell_fast.Get());
  ASSERT_NE(ctrl, nullptr);
  eng::LogCapture log(eng::LogLevel::Error);
  // The first path has no template, the second has one whose bomb is of another class. Both must
  // fail before anything is paid: no bomb spent, no invincibility, nothing in the bullet list.
  for (const char* path : {"Player/Pirell/no_such_bomb", "Player/Velda/Velda_Quenrath"}) {
    SCOPED_TRACE(path);
    ctrl->spellTemplate = eng::ResourceRef<eng::ObjectTemplate>(path);
    Step();
    Bomb();
    EXPECT_EQ(PlayerStatus::spellcardCount, 3);
    EXPECT_FALSE(plane->IsInvincible());
    EXPECT_FALSE(GameContext::bombActive);
    EXPECT_EQ(rig.Controller().playerBulletList.liveCount, 0);
  }
  int lines = 0;
  for (const std::string& l : log.Lines()) lines += l.find("MySpellCtrl_Pirell: Cast()") != std::string::npos;
  // Two failed casts share one line, so holding on to a broken launcher does not flood the log.
  EXPECT_EQ(lines, 1);
}

// ---- the circles ----

TEST_F(BombTest, TheNeedleCircleGrowsSlowlyThenFastAndHurtsInsideEveryStep) {
  auto* q = TakeBomb<MySpell_Velda_Quenrath>("Player/Velda/Velda_Quenrath");
  Target* inside = SpawnTarget({0.0f, -120.0f});  // 40 away: inside from the start
  Target* later = SpawnTarget({0.0f, 200.0f});    // 360 away: reached on the fast growth
  q->Spawn();
  std::map<int, float> radius;
  for (int f = 1; f <= 230; ++f) {
    Step();
    radius[f] = q->radius;
  }
  // The radius starts from 50 and gains 0.3 a step: 50 + 121 * 0.3 = 86.3. From step 122 it gains
  // 10, which gives 596.3 at step 172; the next step would reach 606.3 and is held at 600.
  EXPECT_FLOAT_EQ(radius[1], 50.3f);
  EXPECT_NEAR(radius[121], 86.3f, 1e-3);
  EXPECT_NEAR(radius[122], 96.3f, 1e-3);
  EXPECT_LT(radius[172], 600.0f);
  EXPECT_FLOAT_EQ(radius[173], 600.0f);  // 52 steps after 121
  EXPECT_FLOAT_EQ(radius[230], 600.0f);
  ASSERT_EQ(inside->spellByStep.size(), 230u);
  for (const auto& [s, dmg] : inside->spellByStep) EXPECT_FLOAT_EQ(dmg, 32.0f) << "step " << s;
  EXPECT_EQ(inside->normal, 0.0f);
  // Reached when the circle passes 360 + its radius of 8.
  ASSERT_FALSE(later->spellByStep.empty());
  // The two radii add up. At step 147 the circle has 346.3, with the target's 8 that is 354.3 and
  // short of 360; at step 148 it is 356.3 + 8 = 364.3, the first overlap.
  EXPECT_EQ(later->spellByStep.begin()->first, 148);
}

TEST_F(BombTest, ACircleBombHurtsOnlyThroughItsCircleEvenWithAHitShape) {
  // A shape on the template would cancel and hurt through it as well.
  eng::GameObject* go = eng::GameObject::Create("quenrath with a shape");
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = 300.0f;
  auto* q = go->AddComponent<MySpell_Velda_Quenrath>();
  q->Initialize();
  Target* t = SpawnTarget({0.0f, -120.0f});
  // 100 units from the circle's centre: well inside the shape's 300, but outside a circle that has
  // only grown to about 51 after three steps.
  BulletObject_CS* far = StillBullet({100.0f, -160.0f});  // in the shape, outside the circle
  q->Spawn();
  Step(3);
  // The target adds up all damage of a step, so a second hit through the shape would show here as
  // more than 32.
  for (const auto& [s, dmg] : t->spellByStep) EXPECT_FLOAT_EQ(dmg, 32.0f) << "step " << s;
  EXPECT_TRUE(far->IsSpawned());
  q->Despawn();
}

TEST_F(BombTest, PirellsCircleWaitsForStep120WhereItWasCast) {
  auto* p = TakeBomb<MySpell_Pirell>("Player/Pirell/Pirell_Spell");
  // Moved before Spawn(), so the cast happens away from the usual starting point and a circle that
  // jumped to the plane would miss the target.
  p->SetPosition({50.0f, 0.0f});
  Target* t = SpawnTarget({60.0f, 0.0f});
  p->Spawn();
  GameContext::playerPosition = {-100.0f, -200.0f, 0.0f};  // the plane moves away; the circle stays
  Step(119);
  EXPECT_TRUE(t->spellByStep.empty());
  EXPECT_NEAR(p->radius, 15.9f, 1e-3);
  Step();
  EXPECT_TRUE(p->isAttacking);
  // Step 120 is both the first attacking step and the first hit; the 119 steps before it left the
  // map empty although the circle was already growing.
  EXPECT_EQ(t->spellByStep.size(), 1u);
  EXPECT_FLOAT_EQ(t->spellByStep[step], 36.0f);
  Step(30);
  EXPECT_FLOAT_EQ(p->radius, 600.0f);
  const eng::Vec3 at = p->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 50.0f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
}

TEST_F(BombTest, EveryBulletABombErasesLeavesOneBulletScore) {
  auto* q = TakeBomb<MySpell_Velda_Quenrath>("Player/Velda/Velda_Quenrath");
  // The farthest of these, (40, -180), is about 44.7 from the centre at (0, -160), inside the
  // first step's radius of 50.3. All five are therefore erased in a single step.
  const std::vector<eng::Vec2> near = {{10, -150}, {-30, -170}, {0, -120}, {40, -180}, {-20, -140}};
  for (eng::Vec2 p : near) StillBullet(p);
  BulletObject_CS* out = StillBullet({150.0f, 150.0f});
  q->Spawn();
  Step();
  EXPECT_EQ(BulletScores(), 5);
  EXPECT_EQ(rig.LiveBullets(), 1);
  EXPECT_TRUE(out->IsSpawned());
  q->Despawn();
}

// ---- the orb ----

TEST_F(BombTest, TheReducedOrbIsSlowerAndBurstsSmallerAndShowsItsBurstAtHalfSize) {
  struct Case {
    bool reduced;
    float speed;
    float growth;
    int frames;
  };
  for (const Case& c : {Case{false, 2.2f, 14.0f, 25}, Case{true, 1.4f, 7.0f, 12}}) {
    SCOPED_TRACE(c.reduced ? "reduced" : "normal");
    // This flag makes the plane's cast launch the reduced orb; the test does not call Launch()
    // itself.
    PlayerStatus::specialCardFlag = c.reduced;
    MyPlaneCommonBase* plane = Plane(PlayerCharacter::Velda);
    Step();
    Bomb(true);
    MySpell_Velda_YingYangYu* orb = nullptr;
    for (MyBulletObjectBase* s : rig.Controller().playerBulletList)
      if (auto* o = dynamic_cast<MySpell_Velda_YingYangYu*>(s)) orb = o;
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->isReduced, c.reduced);
    // The cast step has already moved the orb on, so the speed is compared with its start value
    // plus the change gathered over FrameTime().
    EXPECT_NEAR(orb->speed, c.speed + orb->speedChange * float(orb->FrameTime()), 1e-4);
    EXPECT_EQ(orb->explodeFrames, c.frames);
    EXPECT_FLOAT_EQ(orb->explodeGrowth, c.growth);
    EXPECT_FALSE(orb->IsCollisionDisabled());
    // The burst of the row before is still alive, so it is remembered here and passed over when
    // this row's burst is looked up.
    const EffectObject* oldBurst = LiveEffect("eff_orb_end");
    EffectObject* cast = LiveEffect("eff_orb_start");
    ASSERT_NE(cast, nullptr) << "the cast shows at the orb";
    EXPECT_NEAR(cast->GetTransform()->GetPosition().y, orb->GetTransform()->GetPosition().y, 3.0f);
    eng::Ref<MySpell_Velda_YingYangYu> ref(orb);
    float lastRadius = 0.0f;
    EffectObject* burst = nullptr;
    while (ref.Get() && ref->IsSpawned()) {
      // Read before each step, because the orb may be gone after it. The last value kept is the
      // full burst: 5 + 14 * 25 = 355 for the normal orb, 5 + 7 * 12 = 89 for the reduced one.
      lastRadius = ref->explodeRadius;
      if (ref->hasExploded) {
        // Once it bursts, the orb stops colliding as a body.
        EXPECT_TRUE(ref->IsCollisionDisabled());
      }
      if (ref->hasExploded && !burst) burst = LiveEffect("eff_orb_end", oldBurst);
      Step();
    }
    EXPECT_FLOAT_EQ(lastRadius, 5.0f + c.growth * float(c.frames));
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->GetTransform()->GetLocalScale().x, c.reduced ? 0.5f : 1.0f);
    plane->Despawn();
  }
}

// ---- the beam ----

TEST_F(BombTest, TheBeamHurtsNothingAtStep89AndHitsAt90WhileTaskelCrawls) {
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Taskel);
  auto* taskel = dynamic_cast<MyPlane_Taskel*>(plane);
  ASSERT_NE(taskel, nullptr);
  Target* t = SpawnTarget({0.0f, 40.0f});
  Step();
  Bomb();
  const int cast = step;
  // Lies on the line between the plane and the target, so the beam has to erase it in the same
  // step in which it first hurts.
  BulletObject_CS* b = StillBullet({0.0f, 20.0f});
  EXPECT_TRUE(taskel->isBeamFiring);
  EXPECT_FLOAT_EQ(taskel->focusedSpeed, 0.8f);
  EXPECT_FLOAT_EQ(taskel->normalSpeed, 1.6f);
  // The shot key stays down from here to the end of the test. An unchanged volley count then
  // proves that the beam keeps the plane from shooting, not that nobody asked it to.
  GameInput::keyZ.Latch(true);
  const int volleys = taskel->mainVolleys + taskel->optionVolleys;
  MySpell_Taskel_Kelvorax* beam = nullptr;
  for (MyBulletObjectBase* s : rig.Controller().playerBulletList)
    if (auto* k = dynamic_cast<MySpell_Taskel_Kelvorax*>(s)) beam = k;
  ASSERT_NE(beam, nullptr);
  while (beam->FrameTime() < 89) Step();
  // At step 89 the beam exists but has no effect yet: no damage, no erased bullet, no score item.
  EXPECT_TRUE(t->spellByStep.empty());
  EXPECT_TRUE(b->IsSpawned());
  EXPECT_EQ(BulletScores(), 0);
  Step();
  EXPECT_EQ(beam->FrameTime(), 90);
  EXPECT_EQ(t->spellByStep.size(), 1u);
  EXPECT_FLOAT_EQ(t->spellByStep[step], 45.0f);
  EXPECT_FALSE(b->IsSpawned());
  EXPECT_EQ(BulletScores(), 1);
  // Crawling and silent for the whole beam, then back to 2 and 5.
  eng::Ref<MySpell_Taskel_Kelvorax> ref(beam);
  while (ref.Get() && ref->IsSpawned()) {
    EXPECT_FLOAT_EQ(taskel->normalSpeed, 1.6f);
    Step();
  }
  EXPECT_EQ(taskel->mainVolleys + taskel->optionVolleys, volleys);
  EXPECT_GE(step - cast, 389);
  // The plane gets its speeds back in a step after the beam has gone, so one more is needed before
  // they are checked.
  Step();
  EXPECT_FALSE(taskel->isBeamFiring);
  EXPECT_FLOAT_EQ(taskel->focusedSpeed, 2.0f);
  EXPECT_FLOAT_EQ(taskel->normalSpeed, 5.0f);
  // The key is still held, so shooting picks up again without a new press.
  Step(3);
  EXPECT_GT(taskel->mainVolleys, 0);
}

// ---- bombs and misses in a boss fight ----

TEST_F(BombTest, OnlyABombOrAMissInACardFailsItAndABombHurtsACardHalf) {
  PlayerStatus::spellcardCount = 8;
  // The first entry is a plain attack and the second a spell card. Their 100000 health is far more
  // than a bomb takes, so neither ends by accident while it is measured.
  FightTestBoss* boss = MakeFightTestBoss({{false, 100000, 3000}, {true, 100000, 3000}}, nullptr);
  boss->Initialize();
  boss->Spawn();
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Velda, {0.0f, 60.0f, 0.0f});
  BossBarrageCtrlBase* plain = boss->barrageList[0];
  BossBarrageCtrlBase* card = boss->barrageList[1];
  // Damage per step once the needle circle has the boss (60 units off) in it.
  auto bombDamage = [&](BossBarrageCtrlBase* attack) {
    // Casts, waits until the growing circle covers the boss, and takes the health lost in one
    // single step. It returns only after the bomb has ended, so the next cast is not refused.
    Bomb();
    Step(10);
    const float before = attack->currentHP;
    Step();
    const float perStep = before - attack->currentHP;
    while (GameContext::bombActive) Step();
    return perStep;
  };
  while (plain->frameCounter < 2) Step();
  EXPECT_FLOAT_EQ(bombDamage(plain), 32.0f);
  EXPECT_FALSE(PlayerStatus::bombDuringSpellCard);
  // Ten times the plain attack's health, to bring on the spell card at once.
  boss->TakeDamage({1.0e6f, 0.0f, 1});
  while (card->frameCounter < 2) Step();
  ASSERT_TRUE(boss->IsInSpellCard());
  // The same circle that took 32 from the plain attack takes 16 here, and only now is the bomb
  // noted against the card.
  EXPECT_FLOAT_EQ(bombDamage(card), 16.0f);
  EXPECT_TRUE(PlayerStatus::bombDuringSpellCard);

  // Clears the bomb flag, so that the hit below can be seen to set its own flag and leave the
  // other alone.
  PlayerStatus::ResetSpellCardFailFlags();
  plane->ClearInvincibility();
  StillBullet({0.0f, 60.0f});
  // By the end of these steps the hit has run its course and the plane is no longer the current
  // player.
  Step(21);
  EXPECT_EQ(GameContext::player.Get(), nullptr);
  EXPECT_TRUE(PlayerStatus::hitDuringSpellCard);
  EXPECT_FALSE(PlayerStatus::bombDuringSpellCard);
  boss->Despawn();
}

// ---- the green shield ----

TEST_F(BombTest, TheBombKeySpendsAGreenShieldInsteadOfABomb) {
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Pirell);
  MyPlaneBuffController* buff = plane->buffController.Get();
  ASSERT_NE(buff, nullptr);
  // With a green shield active, the bomb key ends the buff and leaves the bomb count and the bomb
  // flag alone. The invincibility gained is 30 frames, against 320 for Pirell's bomb.
  buff->BeginBuff(StarBuffType::Green);
  for (eng::Vec2 p : std::vector<eng::Vec2>{{30, -160}, {-40, -150}, {0, -100}}) StillBullet(p);
  Step();
  Bomb();
  EXPECT_EQ(PlayerStatus::spellcardCount, 3);
  EXPECT_FALSE(GameContext::bombActive);
  EXPECT_EQ(buff->GetBuffType(), StarBuffType::None);
  EXPECT_TRUE(plane->IsInvincible());
  EXPECT_EQ(plane->invincibleFrames, 30);
  Step(10);
  EXPECT_EQ(rig.LiveBullets(), 0);
  // Each of the three erased bullets leaves a score item, as with a bomb.
  EXPECT_EQ(BulletScores(), 3);
}

// ---- Wenla's border ----

TEST_F(BombTest, WenlasBorderEndsAtAHitWithoutALifeOrAtStageClear) {
  SoundLog sounds;
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Wenla);
  auto* border = dynamic_cast<MySpellCtrl_Wenla*>(plane->spellCtrlInfo.spell_fast.Get());
  ASSERT_NE(border, nullptr);
  Step();
  Bomb();
  EXPECT_TRUE(border->borderActive);
  // The border costs a bomb but does not raise the bomb flag, so it is followed through
  // borderActive.
  EXPECT_FALSE(GameContext::bombActive);
  EXPECT_FALSE(plane->blinkWhenInvincible);
  EXPECT_TRUE(border->borderSpRenderer->GetGameObject()->ActiveSelf());
  EXPECT_EQ(PlayerStatus::spellcardCount, 2);
  // The plane's secondary alpha has faded out by now; it comes back to 1 when the border ends.
  Step(30);
  EXPECT_LE(plane->GetSecondaryAlpha(), 0.0f);
  Step(300);  // the border outlasts its invincibility
  EXPECT_TRUE(border->borderActive);
  EXPECT_FALSE(plane->IsInvincible());
  const int lives = PlayerStatus::lifeCount;
  // Placed on the plane while its invincibility is over, so that only the border stands between
  // this bullet and a lost life.
  StillBullet({0.0f, -160.0f});
  Step();
  EXPECT_EQ(plane->lifeState, PlaneLifeState::Alive);
  EXPECT_FALSE(border->borderActive);
  EXPECT_EQ(PlayerStatus::lifeCount, lives);
  EXPECT_TRUE(plane->IsInvincible());
  EXPECT_TRUE(plane->blinkWhenInvincible);
  EXPECT_FLOAT_EQ(plane->GetSecondaryAlpha(), 1.0f);
  // The border's end has its own sound, and the missing death sound confirms that no miss was
  // played.
  EXPECT_EQ(sounds.Count("ice005"), 1);
  EXPECT_EQ(sounds.Count("se_pldead00"), 0);

  Step();
  Bomb();
  EXPECT_TRUE(border->borderActive);
  // The second way for a border to end: stage clear takes it down with no hit involved.
  plane->OnStageClear();
  EXPECT_FALSE(border->borderActive);
  EXPECT_EQ(plane->lifeState, PlaneLifeState::Alive);
}

// ---- the stage stamp ----

TEST_F(BombTest, ABombFromAnotherStageNeitherHurtsNorErases) {
  struct Case {
    const char* name;
    GameControllerState spawnState;
    std::optional<int> spawnStage;  // the game controller's stage; none without a controller
    std::optional<int> nowStage;
    bool hurts;
  };
  // With a stage id present, a bomb works only if it was spawned in Play and the id is still the
  // same. Without one there is nothing to compare, so the first row's bomb works although the
  // state is None.
  const Case cases[] = {
      {"no stage sequence", GameControllerState::None, std::nullopt, std::nullopt, true},
      {"spawned in play, same stage", GameControllerState::Play, 2, 2, true},
      {"spawned in play, stage changed", GameControllerState::Play, 2, 3, false},
      {"spawned outside play", GameControllerState::WillLoadNextStage, 2, 2, false},
      {"spawned before the first stage", GameControllerState::None, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* q = TakeBomb<MySpell_Velda_Quenrath>("Player/Velda/Velda_Quenrath");
    ASSERT_NE(q, nullptr);
    Target* t = SpawnTarget({0.0f, -150.0f});
    BulletObject_CS* b = StillBullet({0.0f, -150.0f});
    eng::Ref<BulletObject_CS> bullet(b);
    // State and stage id have to stand before Spawn(), which stamps the bomb with them; changes
    // made afterwards play the part of time passing.
    GameContext::stageState = c.spawnState;
    GameContext::controllerStageId = c.spawnStage;
    q->Spawn();
    if (c.spawnStage) GameContext::stageState = GameControllerState::Play;
    GameContext::controllerStageId = c.nowStage;
    Step();
    EXPECT_EQ(!t->spellByStep.empty(), c.hurts);
    // A bomb from elsewhere reports zero damage instead of being removed, so it can still be in
    // flight and do nothing.
    EXPECT_EQ(q->GetEffectiveDamage(), c.hurts ? 32.0f : 0.0f);
    EXPECT_EQ(!(bullet.Get() && b->IsSpawned()), c.hurts) << "erased";
    q->Despawn();
    // A bullet that was spared is taken away here, or it would lie in the circle of the next row's
    // bomb.
    if (bullet.Get() && b->IsSpawned()) {
      b->Despawn();
      b->Recycle();
    }
  }
}

// ---- graze ----

TEST_F(BombTest, TheRingGrazesEachBulletOnceAndNothingWhileInvincible) {
  SoundLog sounds;
  MyPlaneCommonBase* plane = Plane(PlayerCharacter::Velda);
  ASSERT_NE(plane->grazeObj.Get(), nullptr);
  // 15 units from the plane, and the next one about 18; both touch the ring without hitting the
  // plane itself.
  StillBullet({15.0f, -160.0f});
  StillBullet({-15.0f, -150.0f});
  StillBullet({60.0f, -160.0f});  // outside the ring
  Step();
  EXPECT_EQ(PlayerStatus::graze, 2);
  EXPECT_EQ(sounds.Count("se_graze"), 2);
  ASSERT_NE(plane->grazeObj->eff_graze.Get(), nullptr);
  // One particle per grazed bullet, matching the two sounds.
  EXPECT_EQ(plane->grazeObj->eff_graze->ParticleCount(), 2);
  Step(5);
  EXPECT_EQ(PlayerStatus::graze, 2);  // each only once
  // The bullet that follows is a new one, so it is the invincibility and not an earlier graze that
  // keeps the count at 2.
  plane->SetInvincible(60, true);
  StillBullet({0.0f, -140.0f});
  Step();
  EXPECT_EQ(PlayerStatus::graze, 2);
  EXPECT_EQ(plane->lifeState, PlaneLifeState::Alive);
}

}  // namespace
}  // namespace qv
