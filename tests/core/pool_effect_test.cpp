/*
 * Checks how a pooled particle effect ends and goes back to its pool. Play shows the object and
 * starts its particles; a later frame finds them dead, hides the object and, if PoolManager gave
 * it a handle, returns it through that. The end can also come from a lifetime, or from
 * deactivating the object from outside. The tests step frames by hand and read the pool's
 * FreeCount to see that a return is counted once.
 */
#include "core/pool_effect.h"

#include <gtest/gtest.h>

#include "core/core_components.h"
#include "core/object_pools.h"
#include "core/resource_manager.h"
#include "tests/core/temp_assets.h"

namespace {

using qv::BaseEffect;
using qv::PoolEffect;
using qv::PoolManager;

// An effect whose one burst of particles lives a tenth of a second.
std::string EffectComponents(const std::string& effectFields) {
  // The text of effectFields is pasted in as it stands, so it must be a JSON object. With no
  // continuous emission, the single burst makes the particle count exactly 3 while the particles
  // live.
  return R"([{"type":"PoolEffect","fields":)" + effectFields + R"(},
             {"type":"ParticleSystem","fields":{"settings":{"duration":0.1,"looping":false,"playOnAwake":false,
               "startLifetime":0.1,"rateOverTime":0,"bursts":[{"time":0,"count":3}]}}}])";
}

class PoolEffectTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    qv::RegisterCoreComponentTypes();
    PoolManager::ResetTypeForTesting();
    qv::ObjPoolManager::ResetTypeForTesting();
    qv::ResourceManager::ResetTypeForTesting();
    WriteTemplate("Effects/burst", "Burst", EffectComponents(R"({"poolInfo":{"preInitCount":1}})"));
    WriteTemplate("Effects/sticky", "Sticky", EffectComponents(R"({"checkDisable":false})"));
    WriteTemplate("Effects/timed", "Timed", EffectComponents(R"({"lifetime":0.5})"));
  }
  static int Particles(PoolEffect* e) { return e->GetComponent<eng::ParticleSystem>()->ParticleCount(); }
};

TEST_F(PoolEffectTest, AFinishedEffectHidesAndIsFreeInItsPoolAgain) {
  auto* m = PoolManager::GetInstance();
  auto* e = dynamic_cast<PoolEffect*>(m->Spawn("Effects/burst"));
  ASSERT_NE(e, nullptr);
  auto* pool = m->GetPool(PoolManager::GeneratePoolId("Effects/burst"));
  // One instance was made in advance and it is out, so a FreeCount of 1 later shows that it came
  // back.
  EXPECT_EQ(pool->FreeCount(), 0);
  e->Play();
  engine.Frame();
  EXPECT_EQ(Particles(e), 3);
  EXPECT_TRUE(e->IsPlaying());
  engine.Frames(12);  // dead particles, then the next frame's test
  EXPECT_FALSE(e->IsPlaying());
  EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pool->FreeCount(), 1);
  EXPECT_EQ(m->Spawn("Effects/burst"), static_cast<qv::IPoolObject*>(e));

  // Played again on the hidden object: shown, and its particles start over.
  e->Play();
  engine.Frame();
  EXPECT_TRUE(e->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Particles(e), 3);
}

TEST_F(PoolEffectTest, ReturnedWhilePlayingItGoesBackOnce) {
  auto* m = PoolManager::GetInstance();
  auto* e = dynamic_cast<PoolEffect*>(m->Spawn("Effects/burst"));
  e->Play();
  engine.Frame();
  ASSERT_TRUE(e->IsPlaying());
  EXPECT_TRUE(m->Despawn(e));  // deactivating it stops it, and it hands itself back again
  EXPECT_FALSE(e->IsPlaying());
  auto* pool = m->GetPool(PoolManager::GeneratePoolId("Effects/burst"));
  // One entry, not two, although the effect also tried to return itself; with two, a and b below
  // would be the same object.
  EXPECT_EQ(pool->FreeCount(), 1);
  auto* a = m->Spawn("Effects/burst");
  auto* b = m->Spawn("Effects/burst");
  EXPECT_NE(a, b);
}

TEST_F(PoolEffectTest, EndingRulesWithoutAPoolManager) {
  // From a plain pool it has no handle: it only hides.
  eng::GameObject* go = qv::ObjPools::SpawnPath("Effects/burst");
  ASSERT_NE(go, nullptr);
  auto* plain = go->GetComponent<PoolEffect>();
  EXPECT_EQ(plain->Handle(), nullptr);
  plain->Play();
  engine.Frames(14);
  EXPECT_FALSE(go->ActiveSelf());
  // Hiding is not returning: without a handle the pool still does not hold it as free, and the
  // user has to return it.
  EXPECT_FALSE(qv::ObjPoolManager::GetInstance()->GetPool("Burst")->IsFree(go));

  // checkDisable off: never ends by itself.
  auto sticky = eng::Resources::Load<eng::ObjectTemplate>("Effects/sticky");
  auto* s = sticky->Instantiate()->GetComponent<PoolEffect>();
  s->Play();
  engine.Frames(30);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->GetGameObject()->ActiveSelf());

  // A lifetime counts on while paused.
  auto timed = eng::Resources::Load<eng::ObjectTemplate>("Effects/timed");
  auto* t = timed->Instantiate()->GetComponent<PoolEffect>();
  t->Play();
  t->Pause();
  EXPECT_TRUE(t->GetGameObject()->ActiveSelf());
  // At 60 frames a second, 25 frames are about 0.42 s and 35 about 0.58 s, so the lifetime of 0.5
  // s ends between the two checks.
  engine.Frames(25);
  EXPECT_TRUE(t->GetGameObject()->ActiveSelf());
  engine.Frames(10);
  EXPECT_FALSE(t->GetGameObject()->ActiveSelf());

  // Deactivated while playing: stopped.
  s->GetGameObject()->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
