/*
 * These tests build a character's plane from its template, hold keys down through latched key
 * states, step the game and compare option positions, animation phases and live shots with worked
 * numbers. CharacterRig gives them the whole plane, while OptionRig gives a single option in a
 * bare engine for the slot and slide arithmetic. Keys and power are static state shared by every
 * test here, so CharacterRig sets them before the plane is made and puts them back afterwards. A
 * latched key stays down over the following steps until it is latched up again or cleared. Shots
 * are told apart by the name of the template they were cloned from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actors/my_bullet_object.h"
#include "actors/my_plane_common_base.h"
#include "actors/my_sub_plane.h"
#include "barrage/my_plane_factory.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/player_status.h"

namespace qv {
namespace {

// Drops z, so comparisons made through World and Local concern x and y only.
eng::Vec2 World(const eng::GameObject* go) {
  const eng::Vec3 p = go->GetTransform()->GetPosition();
  return {p.x, p.y};
}
eng::Vec2 Local(const eng::GameObject* go) {
  const eng::Vec3 p = go->GetTransform()->GetLocalPosition();
  return {p.x, p.y};
}

// The key states are static and would stay down into the next test, so the rig calls this both
// when it is built and when it goes.
void ReleaseKeys() {
  for (KeyStateInfo* k : {&GameInput::keyLeft, &GameInput::keyRight, &GameInput::keyUp, &GameInput::keyDown,
                          &GameInput::keyZ, &GameInput::keyX, &GameInput::keyShift})
    k->Clear();
}

// A character's plane from its template, at the given power.
struct CharacterRig : PlayRig {
  // The power must be set before the plane is made, because the number of options it comes up with
  // follows from it: 100 gives one, 200 gives two.
  explicit CharacterRig(PlayerCharacter who, int power = 100) {
    ReleaseKeys();
    GameContext::moveControl = MoveControlType::Keyboard;
    PlayerStatus::power = power;
    plane = dynamic_cast<MyPlaneCommonBase*>(LoadAndCreatePlane(who, {0, -160, 0}));
    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed load is recorded
    // here and Spawn is guarded separately.
    EXPECT_NE(plane, nullptr);
    if (plane) plane->Spawn();
  }
  // Power is static too, so the 300 or 400 a test sets is put back to the rig's default of 100.
  ~CharacterRig() {
    ReleaseKeys();
    PlayerStatus::power = 100;
  }
  // Returns a new list on each call. A list taken before a power change therefore keeps naming the
  // options of that moment, which the tests use to check that old options survive.
  std::vector<MySubPlaneBase*> Options() const { return plane->LiveSubPlanes(); }
  // Shots alive now, by template name.
  std::map<std::string, int> ShotsByTemplate() {
    // Counts whatever is alive, so shots of earlier volleys are included while they last. Reading
    // a name that was never fired through operator[] yields 0, which lets a test ask for a kind
    // that should be absent.
    std::map<std::string, int> n;
    for (MyBulletObjectBase* s : Controller().playerBulletList)
      if (s) ++n[TemplateOf(s)];
    return n;
  }
  // The angles come in the order of the controller's bullet list. A test that compares the whole
  // list sorts it first; the others only search or count.
  std::vector<float> AnglesOf(const std::string& name) {
    std::vector<float> a;
    for (MyBulletObjectBase* s : Controller().playerBulletList)
      if (auto* b = dynamic_cast<MyBulletObject*>(s); b && TemplateOf(b) == name) a.push_back(b->angle);
    return a;
  }
  // Cuts the name from "(Clone)" to its end, so "velda_needle(Clone)" becomes "velda_needle". A
  // name without that mark is returned unchanged.
  static std::string TemplateOf(const MyBulletObjectBase* s) {
    std::string n = s->GetGameObject()->GetName();
    if (const auto at = n.find("(Clone)"); at != std::string::npos) n.erase(at);
    return n;
  }
  MyPlaneCommonBase* plane = nullptr;
};

// ---- the trailing anchor ----

TEST(SubPlaneHolder, TrailsTheStillPlaneByFortyPercentThenHalfUnits) {
  // The plane stands at 0 and the holder starts 10 units to its left, so every step can be worked
  // out from the gap that is left.
  eng::EngineTestScope engine;
  eng::GameObject* go = eng::GameObject::Create("plane");
  auto* plane = go->AddComponent<MyPlane_Pirell>();
  eng::GameObject* h = eng::GameObject::Create("holder");
  h->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = h->AddComponent<MySubPlaneHolder>();
  holder->Bind(plane);
  holder->holderPosition = {-10.0f, 0.0f};
  // Forty percent of the gap gives 4, 2.4, 1.44 and 0.864, leaving 1.296. The next steps are 0.5
  // each, although 40 percent of 1.296 would be 0.518, and the last 0.296 is covered whole so the
  // holder lands on the plane without passing it. The final 0 shows that it then rests.
  const float expected[] = {4.0f, 2.4f, 1.44f, 0.864f, 0.5f, 0.5f, 0.296f, 0.0f};
  float x = -10.0f;
  for (float step : expected) {
    holder->Follow();
    EXPECT_NEAR(holder->holderPosition.x - x, step, 1e-4f);
    x = holder->holderPosition.x;
    // Follow has to move the object as well as the stored position: the world x must match
    // holderPosition after each call.
    EXPECT_FLOAT_EQ(World(h).x, x);
  }
  EXPECT_FLOAT_EQ(x, 0.0f);
}

// ---- one option's slots, blend and slide ----

struct OptionRig {
  OptionRig() {
    eng::GameObject* go = eng::GameObject::Create("option");
    // The sprite is a child of the option, so the option object can sit at its slot while the
    // picture is still sliding towards it.
    sprite = eng::GameObject::Create("sprite");
    sprite->GetTransform()->SetParent(go->GetTransform(), false);
    option = go->AddComponent<MySubPlane_Pirell>();
    option->subPlaneObj = sprite;
    // The first position is the normal slot, the second the focus slot. They differ by 10 in x and
    // in y, so a blend of b moves the option by 10b on both axes.
    option->SetSlotPositions({-20, 0, 5}, {-10, 10, 5});
    option->SnapToSlot();
  }
  // Members are constructed before the constructor body runs, so the engine scope is already up
  // when the first GameObject is created, and as the first member it is destroyed last.
  eng::EngineTestScope engine;
  eng::GameObject* sprite = nullptr;
  MySubPlane_Pirell* option = nullptr;
};

TEST(SubPlanes, TheBlendPlacesAnOptionBetweenItsSlots) {
  OptionRig r;
  // The rig passed a z of 5, so a stored 0 shows that the slot is flattened.
  EXPECT_EQ(r.option->normalSlot.z, 0.0f);
  struct Case {
    float blend;
    // The placing is linear: a blend of 0.4 gives x = -20 + 0.4 * 10 = -16 and y = 0.4 * 10 = 4.
    // The values 1.7 and -1 lie outside the range and are held at the focus and the normal slot.
    eng::Vec2 at;
  } cases[] = {{0.0f, {-20, 0}}, {0.4f, {-16, 4}}, {1.0f, {-10, 10}}, {1.7f, {-10, 10}}, {-1.0f, {-20, 0}}};
  for (const Case& c : cases) {
    r.option->SetFocusBlend(c.blend);
    EXPECT_NEAR(Local(r.option->GetGameObject()).x, c.at.x, 1e-4f) << c.blend;
    EXPECT_NEAR(Local(r.option->GetGameObject()).y, c.at.y, 1e-4f) << c.blend;
  }
}

TEST(SubPlanes, AnOptionSpawnedAwaySlidesItsSpriteToTheSlotInFiveSteps) {
  OptionRig r;
  const eng::Vec2 slot = World(r.option->GetGameObject());
  // With false the position is in world space, hence the slot's world place less 30.
  r.option->SetSpawnPosition({slot.x - 30.0f, slot.y, 0.0f}, false);
  r.option->ApplySpawnPosition();
  EXPECT_FLOAT_EQ(World(r.sprite).x, slot.x - 30.0f);
  const float expected[] = {-24.0f, -18.0f, -12.0f, -6.0f, 0.0f};
  for (float dx : expected) {
    // SetFocusBlend also advances the slide by one step, even when the blend stays the same. Each
    // call takes off a fifth of the starting 30, so the offset runs -24, -18, -12, -6, 0.
    r.option->SetFocusBlend(0.0f);
    EXPECT_NEAR(Local(r.sprite).x, dx, 1e-3f);
  }
  // The slot moves with the blend while the sprite slides; the float steps
  // may leave a sixth.
  r.option->SetFocusBlend(0.4f);
  EXPECT_FALSE(r.option->isSliding);
  EXPECT_FLOAT_EQ(Local(r.sprite).x, 0.0f);
  EXPECT_NEAR(Local(r.option->GetGameObject()).x, -16.0f, 1e-4f);
  // A local spawn position is taken as the sprite's offset.
  r.option->SetSpawnPosition({0, 12, 0}, true);
  r.option->ApplySpawnPosition();
  EXPECT_FLOAT_EQ(Local(r.sprite).y, 12.0f);
  // Ends a slide at once and also drops the blend of 0.4 set above: the option goes from -16 back
  // to its normal slot at -20.
  r.option->ResetPosition();
  EXPECT_FALSE(r.option->isSliding);
  EXPECT_FLOAT_EQ(Local(r.sprite).y, 0.0f);
  EXPECT_NEAR(Local(r.option->GetGameObject()).x, -20.0f, 1e-4f);
}

// ---- the plane's options from the templates ----

TEST(PlaneOptions, EachPowerLevelGetsItsLayout) {
  // Each hundred of power is one level and each level is one option, so powers 100 to 400 should
  // give one to four options, each at the normal slot of the layout made for that count.
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    CharacterRig rig(PlayerCharacter::Pirell, level * 100);
    ASSERT_EQ(rig.Options().size(), static_cast<std::size_t>(level));
    MySubPlanePosInfo* layout = rig.plane->GetSubPlanePosInfo(level);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < level; ++i) {
      const eng::Vec3 slot =
          layout->posInfos[static_cast<std::size_t>(i)].pos_normal->GetTransform()->GetLocalPosition();
      EXPECT_FLOAT_EQ(Local(rig.Options()[static_cast<std::size_t>(i)]->GetGameObject()).x, slot.x);
    }
  }
  CharacterRig rig(PlayerCharacter::Pirell);
  // Layouts are looked up by option count, 1 to 4. A count outside that range yields null, so
  // callers have to check the result.
  EXPECT_EQ(rig.plane->GetSubPlanePosInfo(0), nullptr);
  EXPECT_EQ(rig.plane->GetSubPlanePosInfo(5), nullptr);
}

TEST(PlaneOptions, FocusMovesTheOptionsToTheFocusLayoutInFiveSteps) {
  CharacterRig rig(PlayerCharacter::Pirell, 200);
  MySubPlaneBase* first = rig.Options()[0];
  // One latch is enough for all five steps; the blend climbs by 0.2 in each and reaches 1 on the
  // fifth.
  GameInput::keyShift.Latch(true);
  for (int i = 1; i <= 5; ++i) {
    rig.Step();
    EXPECT_NEAR(rig.plane->focusBlend, 0.2f * static_cast<float>(i), 1e-5f);
  }
  EXPECT_NEAR(Local(first->GetGameObject()).x, first->focusSlot.x, 1e-4f);
  GameInput::keyShift.Latch(false);
  // The way back takes the same five steps, ending at the normal slot.
  rig.Step(5);
  EXPECT_NEAR(rig.plane->focusBlend, 0.0f, 1e-6f);
  EXPECT_NEAR(Local(first->GetGameObject()).x, first->normalSlot.x, 1e-4f);
}

TEST(PlaneOptions, AThirdOptionSlidesInFromAnExistingOneAndStageStartSeatsThemAll) {
  CharacterRig rig(PlayerCharacter::Pirell, 200);
  // Lets the first two options come to rest, so that the sprite position read below is a settled
  // one.
  rig.Step(10);
  const std::vector<MySubPlaneBase*> two = rig.Options();
  ASSERT_EQ(two.size(), 2u);
  const eng::Vec2 lastSprite = World(two[1]->SpriteObject());
  PlayerStatus::power = 300;
  // No step is run between this refresh and the position checks, so the new sprite is still where
  // it appeared.
  rig.plane->RefreshPowerLevel();
  const std::vector<MySubPlaneBase*> three = rig.Options();
  ASSERT_EQ(three.size(), 3u);
  // The existing option is kept, not made again: the pointer is the same before and after the
  // power change.
  EXPECT_EQ(three[0], two[0]);
  // It appears on the sprite of the last existing option and slides to its slot.
  EXPECT_NEAR(World(three[2]->SpriteObject()).x, lastSprite.x, 1e-3f);
  EXPECT_NEAR(World(three[2]->SpriteObject()).y, lastSprite.y, 1e-3f);
  EXPECT_TRUE(three[2]->isSliding);
  // Five steps cover the slide, and the sixth absorbs the rounding of the float steps.
  rig.Step(6);
  for (MySubPlaneBase* s : three) {
    EXPECT_FALSE(s->isSliding);
    EXPECT_NEAR(Local(s->SpriteObject()).x, 0.0f, 1e-4f);
  }
  // Moved and focused, then a stage starts: every option at its normal slot.
  GameInput::keyShift.Latch(true);
  GameInput::keyLeft.Latch(true);
  // Three steps bring the blend to 0.6 and move the plane to the left, so the stage start has a
  // real focus, offset and trailing holder to undo.
  rig.Step(3);
  rig.plane->OnStageStart();
  EXPECT_FLOAT_EQ(rig.plane->focusBlend, 0.0f);
  for (MySubPlaneBase* s : three) {
    EXPECT_FALSE(s->IsFocused());
    EXPECT_EQ(s->GetGameObject()->GetTransform()->GetLocalPosition(), s->normalSlot);
  }
  // The holder normally lags behind a moving plane; at a stage start it must be on it at once.
  EXPECT_EQ(World(rig.plane->subPlaneHolder->GetGameObject()).x, World(rig.plane->GetGameObject()).x);
  // Sorting orders of three of Pirell's options.
  EXPECT_EQ(three[1]->spRenderer->GetSortingOrder(), 1);
  EXPECT_EQ(three[2]->spRenderer->GetSortingOrder(), 0);
}

TEST(PlaneOptions, DuringTheGlideNothingIsReadNorFired) {
  CharacterRig rig(PlayerCharacter::Wenla, 200);
  rig.plane->StartGlide({0, -100}, 30);
  GameInput::keyZ.Latch(true);
  GameInput::keyShift.Latch(true);
  // Twelve steps lie well inside the glide of 30. Were Z read, the main shot would have gone off
  // at steps 3, 6, 9 and 12, so an empty shot list is a meaningful result.
  rig.Step(12);
  EXPECT_TRUE(rig.ShotsByTemplate().empty());
  EXPECT_FALSE(rig.plane->isFocused);
}

// ---- animation phase of new options ----

// A new option starts its spin or pulse where the first one is, whatever the
// character; the others keep theirs.
TEST(PlaneOptions, ANewOptionTakesTheFirstOnesAnimationPhase) {
  for (PlayerCharacter who :
       {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell, PlayerCharacter::Wenla}) {
    SCOPED_TRACE(static_cast<int>(who));
    CharacterRig rig(who, 200);
    const std::vector<MySubPlaneBase*> two = rig.Options();
    ASSERT_EQ(two.size(), 2u);
    // An option animates in one of two ways, and its phase is read accordingly: the angle for a
    // spinning one, the tweener's phase for a pulsing one. The unit differs between the two, so
    // only values of the same character can be compared.
    auto phase = [](MySubPlaneBase* s) -> float {
      if (auto* spin = dynamic_cast<MySubPlaneSpinning*>(s); spin && spin->rotator_subplane_ball.Get())
        return spin->rotator_subplane_ball->GetAngle();
      if (auto* pulse = dynamic_cast<MySubPlanePulsing*>(s); pulse && pulse->scaleTweener.Get())
        return pulse->scaleTweener->GetPhase();
      ADD_FAILURE() << "the option template has no spin or pulse";
      return -1.0f;
    };
    // The factor turns the small phase values into clearly different angles: 1.25 becomes 50 and
    // 0.5 becomes 20.
    auto setPhase = [](MySubPlaneBase* s, float v) {
      if (auto* spin = dynamic_cast<MySubPlaneSpinning*>(s); spin && spin->rotator_subplane_ball.Get())
        spin->rotator_subplane_ball->SetAngle(v * 40.0f);
      if (auto* pulse = dynamic_cast<MySubPlanePulsing*>(s); pulse && pulse->scaleTweener.Get())
        pulse->scaleTweener->SetPhase(v);
    };
    // The two options get different phases on purpose. A new option slides in from the last
    // existing one but must take its phase from the first, and equal values could not tell these
    // apart.
    setPhase(two[0], 1.25f);
    setPhase(two[1], 0.5f);
    // Read back instead of reusing 1.25 and 0.5, because for a spinning option the reading is an
    // angle.
    const float first = phase(two[0]), second = phase(two[1]);
    PlayerStatus::power = 400;
    rig.plane->RefreshPowerLevel();
    const std::vector<MySubPlaneBase*> four = rig.Options();
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(phase(four[2]), first, 1e-3f);
    EXPECT_NEAR(phase(four[3]), first, 1e-3f);
    // The second option was there before the power change, so its own phase must not be
    // overwritten.
    EXPECT_NEAR(phase(four[1]), second, 1e-3f);
  }
}

// ---- Velda's companion ----

MySubPlane_Velda_Brontel* CompanionOf(const CharacterRig& rig) {
  // Gives null for a plane of another character as well as for a Velda without the companion, so
  // callers assert on the result before using it.
  auto* velda = dynamic_cast<MyPlane_Velda*>(rig.plane);
  return velda ? velda->subPlane_Brontel.Get() : nullptr;
}

TEST(VeldaCompanion, RisesIntoThePlaneAndFadesInWithTheFocus) {
  CharacterRig rig(PlayerCharacter::Velda, 200);
  MySubPlane_Velda_Brontel* companion = CompanionOf(rig);
  ASSERT_NE(companion, nullptr);
  eng::SpriteRenderer* sprite = companion->spRenderer.Get();
  ASSERT_NE(sprite, nullptr);
  rig.Step();
  // At a blend of 0 the companion rests 22 units below the plane with its renderer switched off.
  EXPECT_FLOAT_EQ(Local(companion->GetGameObject()).y, -22.0f);
  EXPECT_FALSE(sprite->IsEnabled());
  GameInput::keyShift.Latch(true);
  for (int i = 1; i <= 5; ++i) {
    rig.Step();
    const float b = 0.2f * static_cast<float>(i);
    // The height and the alpha both follow the blend. At 0.4, for example, the companion is at 22
    // * 0.4 - 22 = -13.2 with an alpha of 0.4, and at 1 it reaches the plane's own position.
    EXPECT_NEAR(Local(companion->GetGameObject()).y, 22.0f * b - 22.0f, 1e-4f);
    EXPECT_NEAR(sprite->GetColor().a, b, 1e-5f);
    EXPECT_TRUE(sprite->IsEnabled());
    // The flag is already set on the first step, when the blend is only 0.2: it follows the key
    // and not the fade.
    EXPECT_TRUE(companion->isFocused);
  }
  // It sits inside the plane while focused.
  EXPECT_NEAR(World(companion->GetGameObject()).y, World(rig.plane->GetGameObject()).y, 1e-4f);
  GameInput::keyShift.Latch(false);
  rig.Step(5);
  EXPECT_NEAR(Local(companion->GetGameObject()).y, -22.0f, 1e-4f);
  EXPECT_FALSE(sprite->IsEnabled());
  EXPECT_FALSE(companion->isFocused);
}

// Its clips have no reversal states: from left to right it restarts its own
// lean while the plane plays its reversal clip.
TEST(VeldaCompanion, LeansWithThePlaneByItsReducedTable) {
  CharacterRig rig(PlayerCharacter::Velda, 100);
  MySubPlane_Velda_Brontel* companion = CompanionOf(rig);
  ASSERT_NE(companion, nullptr);
  eng::Animator* own = companion->anim.Get();
  ASSERT_NE(own, nullptr);
  GameInput::keyLeft.Latch(true);
  rig.Step();
  EXPECT_EQ(companion->moveAnimState, MoveAnimState::MoveLeft);
  EXPECT_EQ(own->GetCurrentStateName(0), "move_left_begin");
  // Both well into the lean (the rig runs no rendered frames).
  rig.plane->anim->Play("move_left_stay", 0, 0.0f);
  own->Play("move_left_stay", 0, 0.0f);
  // Left is released and right pressed before the same step. No idle step comes between, and that
  // is what makes the plane choose its reversal clip.
  GameInput::keyLeft.Latch(false);
  GameInput::keyRight.Latch(true);
  rig.Step();
  EXPECT_EQ(rig.plane->anim->GetCurrentStateName(0), "move_left_end_to_right_begin");
  EXPECT_EQ(own->GetCurrentStateName(0), "move_right_begin");
  EXPECT_NEAR(own->GetCurrentNormalizedTime(0), 0.0, 1e-6);
  // The same request again restarts nothing.
  own->Play("move_right_begin", 0, 0.5f);
  rig.Step(2);
  EXPECT_EQ(own->GetCurrentStateName(0), "move_right_begin");
  EXPECT_NEAR(own->GetCurrentNormalizedTime(0), 0.5, 1e-6);
  // Let go while leaning in: it plays its way back from the mirrored time.
  GameInput::keyRight.Latch(false);
  rig.Step();
  EXPECT_EQ(own->GetCurrentStateName(0), "move_right_end");
  // The mirrored time is one minus the time already played, here 1 - 0.5.
  EXPECT_NEAR(own->GetCurrentNormalizedTime(0), 0.5, 1e-6);
  EXPECT_EQ(companion->moveAnimState, MoveAnimState::Idle);
}

// ---- the characters' volleys ----

TEST(CharacterVolleys, VeldaAtPowerTwoFocusedFiresFourNeedlesFromTheFirstShooter) {
  CharacterRig rig(PlayerCharacter::Velda, 200);
  GameInput::keyZ.Latch(true);
  GameInput::keyShift.Latch(true);
  rig.Step(4);  // frame 4: nothing; frame 5 fires the options
  EXPECT_EQ(rig.ShotsByTemplate()["velda_needle"], 0);
  rig.Step();
  EXPECT_EQ(rig.ShotsByTemplate()["velda_needle"], 4);
  EXPECT_EQ(rig.ShotsByTemplate()["velda_homing"], 0);
  // The focused shots come from Velda's slowSubPlanes, not from the two options that fire the
  // homing shots.
  auto* shooter = dynamic_cast<MyPlane_Velda*>(rig.plane)->slowSubPlanes[0].Get();
  const float dir = shooter->shootDir;
  std::vector<float> angles = rig.AnglesOf("velda_needle");
  std::sort(angles.begin(), angles.end());
  // One shooter gives two pairs, three degrees to either side of its direction. With a direction
  // of -90 the sorted list would be -93, -93, -87, -87.
  EXPECT_EQ(angles, (std::vector<float>{dir - 3, dir - 3, dir + 3, dir + 3}));
  // Unfocused: one homing shot straight up per option.
  GameInput::keyShift.Latch(false);
  // Five more steps reach the next option volley, at step 10. The needles still in flight have
  // another template name and do not disturb the count.
  rig.Step(5);
  EXPECT_EQ(rig.ShotsByTemplate()["velda_homing"], 2);
  // Its options fade out with the focus.
  EXPECT_TRUE(rig.Options()[0]->spRenderer->IsEnabled());
}

TEST(CharacterVolleys, TaskelsAnglesJumpWithTheFocusWhileTheOptionsBlend) {
  CharacterRig rig(PlayerCharacter::Taskel, 200);
  rig.Step();
  // Straight up is -90, so the unfocused pair leans two degrees outwards to -92 and -88. Focused,
  // each angle passes to the other side of -90 by seven degrees, to -83 and -97.
  EXPECT_FLOAT_EQ(rig.Options()[0]->GetShotAngle(), -92.0f);
  EXPECT_FLOAT_EQ(rig.Options()[1]->GetShotAngle(), -88.0f);
  GameInput::keyShift.Latch(true);
  rig.Step();
  EXPECT_FLOAT_EQ(rig.Options()[0]->GetShotAngle(), -83.0f);
  EXPECT_FLOAT_EQ(rig.Options()[1]->GetShotAngle(), -97.0f);
  // The angles above have already reached their focused values although the blend has made only
  // one of its five steps.
  EXPECT_NEAR(rig.plane->focusBlend, 0.2f, 1e-5f);
  // Every step, one bound shot per option, the laser kind when focused.
  GameInput::keyZ.Latch(true);
  rig.Step();
  EXPECT_EQ(rig.ShotsByTemplate()["taskel_laser"], 2);
  rig.Step();
  // The first step's two shots are still alive, so the total grows by two for each step.
  EXPECT_EQ(rig.ShotsByTemplate()["taskel_laser"], 4);
}

TEST(CharacterVolleys, OptionShotsOfEachCharacterAtPowerFour) {
  struct Case {
    PlayerCharacter who;
    const char* shot;
    // The total of four options: three shots each for Pirell, fifteen for Wenla and one for Velda.
    int perVolley;
    std::vector<float> someAngles;  // angles that must be among the volley's
  } cases[] = {
      {PlayerCharacter::Pirell, "pirell_seed", 12, {-95.16f - 8.59f, -90.0f, -84.84f + 8.59f}},
      // The third and fourth fans point down.
      {PlayerCharacter::Wenla, "wenla_star", 60, {135.0f - 60.0f, 45.0f + 60.0f, -135.0f - 60.0f}},
      {PlayerCharacter::Velda, "velda_homing", 4, {-90.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    CharacterRig rig(c.who, 400);
    GameInput::keyZ.Latch(true);
    // The period comes from the character's own shooting table, so a change of cadence there moves
    // this test along with it; what is fixed here is the size and the angles of the volley.
    const int every = CharacterShooting::Table(c.who).optionShotEvery;
    rig.Step(every - 1);
    EXPECT_EQ(rig.ShotsByTemplate()[c.shot], 0);
    rig.Step();
    EXPECT_EQ(rig.ShotsByTemplate()[c.shot], c.perVolley);
    const std::vector<float> angles = rig.AnglesOf(c.shot);
    // The expected values are float sums such as -95.16 - 8.59, hence a search with a small
    // tolerance and not for equality.
    for (float a : c.someAngles)
      EXPECT_TRUE(std::any_of(angles.begin(), angles.end(), [&](float x) { return std::fabs(x - a) < 1e-3f; })) << a;
  }
}

TEST(CharacterVolleys, WenlaWithThreeOptionsFansTheThirdDownward) {
  CharacterRig rig(PlayerCharacter::Wenla, 300);
  GameInput::keyZ.Latch(true);
  rig.Step(10);
  std::vector<float> angles = rig.AnglesOf("wenla_star");
  // One volley: fifteen stars from each of the three options.
  ASSERT_EQ(angles.size(), 45u);
  // Straight down is 90, so the range takes in 60 degrees to either side of it. Only the third
  // option's fan of fifteen may fall inside.
  const int down =
      static_cast<int>(std::count_if(angles.begin(), angles.end(), [](float a) { return a >= 30.0f && a <= 150.0f; }));
  EXPECT_EQ(down, 15);
}

TEST(CharacterVolleys, WenlasOptionsShowTheirFocusSprite) {
  CharacterRig rig(PlayerCharacter::Wenla, 100);
  auto* option = dynamic_cast<MySubPlane_Wenla*>(rig.Options()[0]);
  ASSERT_NE(option, nullptr);
  ASSERT_NE(option->sprite_slow.Get(), nullptr);
  EXPECT_FALSE(option->sprite_slow->IsEnabled());
  GameInput::keyShift.Latch(true);
  rig.Step();
  // The sprites swap on the first focused step, while the blend is still at 0.2; they do not wait
  // for the option to arrive.
  EXPECT_TRUE(option->sprite_slow->IsEnabled());
  EXPECT_FALSE(option->sprite_fast->IsEnabled());
}

TEST(CharacterVolleys, TheMainShotFiresFromEveryMuzzleOnMultiplesOfThree) {
  const PlayerCharacter all[] = {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                 PlayerCharacter::Wenla};
  for (PlayerCharacter who : all) {
    SCOPED_TRACE(MyPlaneFactory::PathOf(who));
    CharacterRig rig(who);
    // Each character has a main shot of its own, so the name is taken from the plane under test.
    const std::string name = std::string(rig.plane->mainBulletTemplate.Get()->Name());
    GameInput::keyZ.Latch(true);
    rig.Step(2);
    EXPECT_EQ(rig.ShotsByTemplate()[name], 0);
    rig.Step();
    EXPECT_EQ(rig.ShotsByTemplate()[name], static_cast<int>(rig.plane->mainShootPosInfo.size()));
    // Without this a plane with no muzzles would pass, as zero shots would equal zero muzzles.
    EXPECT_GE(rig.plane->mainShootPosInfo.size(), 1u);
  }
}

// A run per character under the touch pad and the virtual shot key, as the
// touch controls drive it: the shots of each step, by kind.
TEST(CharacterVolleys, TouchPadRunsFireOnEachCharactersCadence) {
  struct Case {
    PlayerCharacter who;
    const char* optionShot;
    int optionShotsPerVolley;  // at power 2, unfocused
  } cases[] = {{PlayerCharacter::Velda, "velda_homing", 2},
               {PlayerCharacter::Taskel, "taskel_bound_shot", 2},
               {PlayerCharacter::Pirell, "pirell_seed", 6},
               {PlayerCharacter::Wenla, "wenla_star", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optionShot);
    CharacterRig rig(c.who, 200);
    // Declared after the rig, so it is destroyed before the plane is.
    TouchPadScheme pad;
    const std::string main = rig.plane->mainBulletTemplate.Get()->Name();
    const int every = CharacterShooting::Table(c.who).optionShotEvery;
    for (int step = 1; step <= 30; ++step) {
      // Ten steps at 2 to the right and twenty at 1 to the left cancel out, which is why the plane
      // must end at x = 0.
      VirtualButtonState::SetMoveVector({step <= 10 ? 2.0f : -1.0f, 0.0f});
      // The order matters: the vector is set first, then latched, and only then does the step use
      // it.
      GameInput::Latch();
      rig.Step();
      int mains = 0, options = 0;
      for (MyBulletObjectBase* s : rig.Controller().playerBulletList) {
        // A frame time of 1 marks a shot fired in this very step. Older shots are passed over, so
        // the counts are per step and not running totals.
        if (!s || s->FrameTime() != 1) continue;
        const std::string n = CharacterRig::TemplateOf(s);
        mains += n == main;
        options += n == c.optionShot;
      }
      EXPECT_EQ(mains, step % 3 == 0 ? 2 : 0) << step;
      EXPECT_EQ(options, step % every == 0 ? c.optionShotsPerVolley : 0) << step;
    }
    EXPECT_FLOAT_EQ(rig.plane->GetTransform()->GetPosition().x, 0.0f);
  }
}

// ---- authoring faults ----

TEST(PlaneOptions, MissingPartsAreLoggedOnceAndSkipped) {
  CharacterRig rig(PlayerCharacter::Pirell, 400);
  // Opened after the rig is built, so messages from loading the plane are not counted.
  eng::LogCapture log;
  // The layout for four lacks its last slot; the needle-free plane asks for none.
  MySubPlanePosInfo* four = rig.plane->GetSubPlanePosInfo(4);
  // The returned pointer leads to the plane's own layout, so removing a slot here changes what the
  // next placement finds.
  four->posInfos.pop_back();
  const eng::Vec3 before = rig.Options()[3]->GetGameObject()->GetTransform()->GetLocalPosition();
  // Each faulty call in this test is made twice, so that a message repeated on every call would be
  // counted as 2.
  rig.plane->ApplySubPlanePositions(false);
  rig.plane->ApplySubPlanePositions(false);
  // An option without a slot stays where it was.
  EXPECT_EQ(rig.Options()[3]->GetGameObject()->GetTransform()->GetLocalPosition(), before);
  // No layout for the count at all, no muzzle transform, no option template.
  rig.plane->subPlanePosList.resize(2);
  rig.plane->ApplySubPlanePositions(false);
  rig.plane->ApplySubPlanePositions(false);
  // The message numbers muzzles from one, so index 0 is reported as muzzle 1.
  rig.plane->mainShootPosInfo[0].transform.Reset();
  rig.plane->FireMainShot();
  rig.plane->FireMainShot();
  // This template is a bullet, so it loads but carries no option component.
  rig.plane->subPlaneTemplate = eng::ResourceRef<eng::ObjectTemplate>("Player/Pirell/pirell_seed");
  PlayerStatus::power = 400;
  // With one option gone and the power still at 400, the rebuild has to try to make the fourth,
  // and fails with this template. The count therefore stays at three.
  rig.plane->subPlanes.pop_back();
  rig.plane->RebuildSubPlanes(false);
  rig.plane->RebuildSubPlanes(false);
  EXPECT_EQ(rig.Options().size(), 3u);
  const auto count = [&](const char* what) {
    int n = 0;
    for (const std::string& l : log.Lines())
      if (l.find(what) != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(count("lacks slot 4"), 1);
  EXPECT_EQ(count("no option layout for 4"), 1);
  EXPECT_EQ(count("muzzle 1 has no transform"), 1);
  EXPECT_EQ(count("has no option component"), 1);
  // The other muzzle still fires.
  EXPECT_EQ(rig.ShotsByTemplate()["pirell_main_shot"], 2);
}

}  // namespace
}  // namespace qv
