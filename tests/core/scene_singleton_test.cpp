/*
 * Checks the life of scene-based managers: made on demand by GetInstance or placed by hand,
 * initialised once, kept across scene loads, and gone for good once destroyed. The registered
 * instance and the destroyed mark are kept per type, so they outlast a single object, and
 * destroying any instance of the type sets the mark. GetInstance obeys the mark while PeekInstance
 * only reports what is registered, and the later tests depend on that difference. A new engine run
 * makes the type usable again.
 */
#include "core/scene_singleton.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/testing.h"

namespace qv_test {

// Each test uses its own manager type, so no test depends on another's leftovers.
template <int N>
struct Manager : qv::SceneSingleton<Manager<N>> {
  // A member, not a static, so a duplicate's count stays apart from that of the registered
  // instance.
  int inits = 0;
  void OnInit() override { ++inits; }
};

// Not a template, so the object name made from the type is simply "[NamedManager]".
struct NamedManager : qv::SceneSingleton<NamedManager> {
  void OnInit() override {}
};

}  // namespace qv_test

namespace {

using qv_test::Manager;

TEST(SceneSingleton, PeekCreatesNothingAndGetMakesOneNamedObject) {
  eng::EngineTestScope engine;
  using M = Manager<1>;
  EXPECT_EQ(M::PeekInstance(), nullptr);
  EXPECT_EQ(eng::FindObjectOfType<M>(), nullptr);
  M* m = M::GetInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(M::GetInstance(), m);
  EXPECT_EQ(M::PeekInstance(), m);
  EXPECT_EQ(m->inits, 1);
  EXPECT_TRUE(m->IsInitialised());
  EXPECT_EQ(eng::FindObjectsOfType<M>().size(), 1u);
  EXPECT_EQ(qv_test::NamedManager::GetInstance()->GetGameObject()->GetName(), "[NamedManager]");
}

TEST(SceneSingleton, InitOnceTwiceRunsOnInitOnce) {
  eng::EngineTestScope engine;
  using M = Manager<2>;
  M* m = M::GetInstance();
  // GetInstance has already initialised the object, so both of these calls are repeats.
  m->InitOnce();
  m->InitOnce();
  EXPECT_EQ(m->inits, 1);
}

TEST(SceneSingleton, PlacedInstanceRegistersItselfAndSurvivesSceneLoads) {
  eng::EngineTestScope engine;
  using M = Manager<3>;
  eng::SceneManager::RegisterBuilder("Other", [](eng::Scene&) {});
  // The component registers and initialises itself while being added; GetInstance then finds it
  // and makes no second one.
  M* placed = eng::GameObject::Create("GameManager")->AddComponent<M>();
  EXPECT_EQ(M::PeekInstance(), placed);
  EXPECT_EQ(placed->inits, 1);
  EXPECT_EQ(M::GetInstance(), placed);
  eng::SceneManager::LoadScene("Other");
  engine.Frames(2);
  // Without this the survival checks below could pass merely because the scene had not changed
  // yet.
  ASSERT_EQ(eng::SceneManager::GetActiveScene()->GetName(), "Other");
  EXPECT_EQ(M::GetInstance(), placed);
  EXPECT_TRUE(placed->GetGameObject()->GetScene()->IsPersistent());
  EXPECT_EQ(placed->inits, 1);
}

TEST(SceneSingleton, DestroyingAnInertDuplicateKillsTheType) {
  eng::EngineTestScope engine;
  using M = Manager<4>;
  eng::LogCapture cap;
  M* first = eng::GameObject::Create("first")->AddComponent<M>();
  M* second = eng::GameObject::Create("second")->AddComponent<M>();
  EXPECT_EQ(M::GetInstance(), first);
  EXPECT_TRUE(first->IsInitialised());
  // The first instance keeps the role. A later one is left uninitialised with one warning logged.
  EXPECT_FALSE(second->IsInitialised());
  EXPECT_EQ(second->inits, 0);
  EXPECT_TRUE(cap.Contains("stays inert"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);

  eng::Destroy(second->GetGameObject());
  // Destroy needs a frame to take effect, unlike DestroyImmediate in the tests below.
  engine.Frame();
  // The mark belongs to the type, so removing a mere duplicate also puts the working manager out
  // of reach.
  EXPECT_TRUE(M::IsTypeDestroyed());
  EXPECT_EQ(M::GetInstance(), nullptr);
  EXPECT_EQ(M::PeekInstance(), nullptr);              // the registered one was cleared too
  EXPECT_EQ(eng::FindObjectsOfType<M>().size(), 1u);  // ... though its object lives on
}

TEST(SceneSingleton, DestroyedTypeIsNeverRemade) {
  eng::EngineTestScope engine;
  using M = Manager<5>;
  M* m = M::GetInstance();
  eng::DestroyImmediate(m->GetGameObject());
  EXPECT_EQ(M::GetInstance(), nullptr);
  engine.Frame();
  // Asked again after a frame, since the refusal must last and not only cover the moment of
  // destruction.
  EXPECT_EQ(M::GetInstance(), nullptr);
  EXPECT_TRUE(eng::FindObjectsOfType<M>().empty());
}

TEST(SceneSingleton, PeekIgnoresTheDestroyedMark) {
  eng::EngineTestScope engine;
  using M = Manager<6>;
  M* first = eng::GameObject::Create("first")->AddComponent<M>();
  // Destroying the duplicate clears the registration of the first instance and sets the mark,
  // which frees the place for a later one.
  eng::DestroyImmediate(eng::GameObject::Create("dup")->AddComponent<M>()->GetGameObject());
  EXPECT_EQ(M::GetInstance(), nullptr);
  // A component made after the type died registers itself; Peek sees it.
  M* late = eng::GameObject::Create("late")->AddComponent<M>();
  EXPECT_EQ(M::PeekInstance(), late);
  // The mark still rules GetInstance, even with a live instance registered.
  EXPECT_EQ(M::GetInstance(), nullptr);
  (void)first;
}

}  // namespace

namespace {

TEST(SceneSingleton, NewEngineRunMakesTheTypeAgain) {
  using M = qv_test::Manager<7>;
  {
    // The inner scope must end before the next engine starts, so that its shutdown has marked the
    // type by then.
    eng::EngineTestScope engine;
    ASSERT_NE(M::GetInstance(), nullptr);
  }  // shutdown destroys every manager, which marks the type
  eng::EngineTestScope engine;
  EXPECT_NE(M::GetInstance(), nullptr);
}

}  // namespace
