/*
 * Counts step by step how long bullet and trail effects live, which sprite or alpha they show, and
 * whether a pool hands the same object out again. These effects advance with PlayRig::Step, and
 * the tests call Spawn themselves once an effect is set up. The sprite frame animation runs on
 * rendered frames instead, so its test needs only an engine scope and a bare object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/bullet_effects.h"
#include "effects/effect_factory.h"
#include "effects/sprite_frame_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/flow/play/play_rig.h"

namespace qv {
namespace {

// Steps until the effect ends; the number of the step it ended in.
int StepsToEnd(PlayRig& rig, BaseObject* e, int max = 100) {
  // The check follows the step, so an effect that ends in the first step gives 1, and -1 means it
  // was still spawned after max steps. The effect is read after its end, so it has to be one that
  // its pool keeps allocated.
  for (int step = 1; step <= max; ++step) {
    rig.Step();
    if (!e->IsSpawned()) return step;
  }
  return -1;
}

TEST(BulletEndEffect, ShowsEachOfItsFourFramesThreeStepsAndEndsOnTheThirteenth) {
  PlayRig rig;
  BulletEndEffect* e = rig.factories.effectFactory.SpawnBulletEndEffect(BulletStyle::Dot, ColorStyle::Red, true);
  ASSERT_EQ(e->GetLength(), 12);
  e->Spawn();
  // Entry 0 is the sprite at Spawn and entry i the one after step i. That is why the first sprite
  // is listed four times, at Spawn and after steps 1 to 3, and the others three times.
  std::vector<std::string> shown{e->GetSprite()->Name()};
  for (int i = 0; i < 12; ++i) {
    rig.Step();
    shown.push_back(e->GetSprite()->Name());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"bullet_end_0", "bullet_end_0", "bullet_end_0", "bullet_end_0", "bullet_end_1",
                                      "bullet_end_1", "bullet_end_1", "bullet_end_2", "bullet_end_2", "bullet_end_2",
                                      "bullet_end_3", "bullet_end_3", "bullet_end_3"}));
  EXPECT_TRUE(e->IsSpawned());
  rig.Step();
  EXPECT_FALSE(e->IsSpawned());
  // Back in its pool with scale and colours reset.
  EXPECT_EQ(rig.factories.effectFactory.SpawnBulletEndEffect(BulletStyle::Dot, ColorStyle::Red, false), e);
}

TEST(GhostTrailEffect, FadesFastFirstOverFifteenImagesAndIsReleasedOnStepFifteen) {
  PlayRig rig;
  GhostTrailEffect* t = rig.factories.effectFactory.SpawnTrailEffect();
  t->SetColor({1, 1, 1, 0.8f});
  t->SetTrailLength(15);
  t->Spawn();
  std::vector<float> alphas{t->GetAlpha()};
  for (int i = 0; i < 14; ++i) {
    rig.Step();
    alphas.push_back(t->GetAlpha());
  }
  EXPECT_EQ(alphas.size(), 15u);
  // 196/225 is 14/15 squared, so the first alpha is 0.8 * 196/225, about 0.697. On that curve the
  // first drop is 0.8 * 27/225 = 0.096 and the last one 0.8 / 225, about 0.004.
  EXPECT_NEAR(alphas.front(), 0.8f * (1.0f - (1.0f - 196.0f / 225.0f)), 1e-5f);  // index 0: t = 1/15
  EXPECT_NEAR(alphas.back(), 0.0f, 1e-6f);
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
  EXPECT_GT(alphas[0] - alphas[1], alphas[13] - alphas[14]);  // fast at first
  // After fourteen steps the trail is at alpha 0 but still spawned; the fifteenth step releases
  // it.
  EXPECT_TRUE(t->IsSpawned());
  rig.Step();
  EXPECT_FALSE(t->IsSpawned());
  EXPECT_EQ(rig.factories.effectFactory.SpawnTrailEffect(), t);
}

TEST(BulletSpawnEffect, LivesItsAuthoredFramesAndAnEffectGoneWithoutAStageIsFine) {
  PlayRig rig;
  BulletSpawnEffect* e = rig.factories.effectFactory.SpawnBulletSpawnEffect(BulletStyle::Dot, ColorStyle::Blue);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetSprite()->Name(), "spawn_5");
  e->Spawn();
  EXPECT_EQ(StepsToEnd(rig, e), 13);
  BulletSpawnEffect* live = rig.factories.effectFactory.SpawnBulletSpawnEffect(BulletStyle::Dot, ColorStyle::Blue);
  live->Spawn();
  // Taken off its parent first, so destroying the field's object does not take the effect along
  // and it can be destroyed after the stage.
  live->GetTransform()->SetParent(nullptr);
  eng::DestroyImmediate(rig.field->GetGameObject());  // the stage goes first
  eng::DestroyImmediate(live->GetGameObject());
  SUCCEED();
}

// An object with a renderer and the animation, plus sprites named f0, f1 and so on, so a test can
// tell by name which one is shown. A dash stands for a renderer without a sprite.
struct Flipbook {
  explicit Flipbook(int frames) {
    // 64 bytes are 4 by 4 pixels of four bytes each, shared by all the sprites.
    auto tex = std::make_shared<eng::Texture>("t", 4, 4, std::vector<std::uint8_t>(64, 255));
    for (int i = 0; i < frames; ++i)
      sprites.push_back(std::make_shared<eng::Sprite>("f" + std::to_string(i), tex, eng::Rect{0, 0, 4, 4}));
    go = eng::GameObject::Create("flipbook");
    renderer = go->AddComponent<eng::SpriteRenderer>();
    anim = go->AddComponent<SpriteFrameAnimation>();
  }
  std::string Shown() const { return renderer->GetSprite() ? renderer->GetSprite()->Name() : "-"; }
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  eng::GameObject* go;
  eng::SpriteRenderer* renderer;
  SpriteFrameAnimation* anim;
};

TEST(SpriteFrameAnimation, CyclesAtItsRateOnRenderedFrames) {
  eng::EngineTestScope engine;  // 60 rendered frames per second
  Flipbook book(3);
  engine.Frame();
  EXPECT_EQ(book.Shown(), "-");  // an empty list never touches the renderer
  book.anim->SetFrames(&book.sprites, 30.0f);
  EXPECT_EQ(book.Shown(), "-");  // the first change comes one interval later
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    engine.Frame();
    shown.push_back(book.Shown());
  }
  // At 30 sprites and 60 frames a second the sprite changes on every second frame. The first
  // change goes to index 1, so f0 is not seen until the list wraps on frame 6.
  EXPECT_EQ(shown, (std::vector<std::string>{"-", "f1", "f1", "f2", "f2", "f0"}));
  // Re-dressed with a shorter list: back at index 0, never past the new end.
  book.anim->SetFrames(&book.sprites, 120.0f);
  std::vector<std::shared_ptr<eng::Sprite>> one{book.sprites[2]};
  book.anim->SetFrames(&one, 120.0f);
  EXPECT_EQ(book.anim->CurrentIndex(), 0);
  engine.Frames(3);
  EXPECT_EQ(book.Shown(), "f2");
  // Re-enabled: the cycle restarts at 0 without showing sprite 0 at once.
  book.anim->SetFrames(&book.sprites, 30.0f);
  // Two frames reach index 1, so f1 is on the renderer when the object is switched off, and it is
  // still there after the restart.
  engine.Frames(2);
  book.go->SetActive(false);
  book.go->SetActive(true);
  EXPECT_EQ(book.anim->CurrentIndex(), 0);
  EXPECT_EQ(book.Shown(), "f1");
}

}  // namespace
}  // namespace qv
