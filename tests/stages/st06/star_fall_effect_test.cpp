#include "stages/st06/star_fall_effect.h"

#include <gtest/gtest.h>

#include "effects/effect_kinds.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"

namespace qv {
namespace {

// An effect on a bare object with a sprite renderer. Without an effect
// factory an ended effect destroys itself, which the Ref sees.
template <class T>
T* Make(const char* name) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<eng::SpriteRenderer>();
  return go->AddComponent<T>();
}

TEST(Stage06StarFallEffect, FollowsItsBulletAndClearsTheLinkWhenItEndsBound) {
  eng::EngineTestScope engine;
  GameContext::effectFactory = nullptr;
  auto* bullet = Make<ExtendTipsEffect>("bullet");  // any play-field object
  auto* e = Make<Stage06StarFallEffect>("effect");
  e->Initialize();
  e->Spawn();
  bool cleared = false;
  e->AttachBullet(bullet, [&] { cleared = true; });
  bullet->GetTransform()->SetPosition({30.0f, 40.0f, 0.0f});
  e->Tick();
  EXPECT_FLOAT_EQ(e->GetTransform()->GetPosition().x, 30.0f);
  e->Despawn();  // ended while bound (a field clear)
  EXPECT_TRUE(cleared);
  EXPECT_FALSE(e->IsBound());

  // Unbound by its owner: lingers only while particles live (it has none),
  // and the owner's link is not touched again.
  cleared = false;
  e->Spawn();
  e->AttachBullet(bullet, [&] { cleared = true; });
  e->DetachAndStop();
  eng::Ref<Stage06StarFallEffect> ref(e);
  ref->Tick();
  EXPECT_TRUE(!ref.Get() || !ref->IsSpawned()) << "ends in its first unbound step";
  EXPECT_FALSE(cleared);
}

}  // namespace
}  // namespace qv
