/*
 * Checks when scene loads and unloads take effect and which objects survive them. Scenes come from
 * builders registered by name in SetUp. A request is queued and carried out by the next engine
 * frame, so the cases request, step one frame, then look at objects, scene count or the returned
 * operation.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/testing.h"

namespace {

using eng::GameObject;
using eng::SceneManager;

struct Marker : eng::Behaviour {
  bool awake = false;
  void Awake() override { awake = true; }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Builders create objects without naming a scene; the additive case relies on them landing in
    // the scene being built, not in the active one.
    SceneManager::RegisterBuilder("Alpha",
                                  [](eng::Scene&) { GameObject::Create("alpha-root")->AddComponent<Marker>(); });
    SceneManager::RegisterBuilder("Beta", [](eng::Scene&) { GameObject::Create("beta-root"); });
  }
  eng::EngineTestScope engine;
};

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto* kept = GameObject::Create("kept");
  eng::DontDestroyOnLoad(kept);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  eng::Ref<GameObject> dropped(GameObject::Create("dropped"));
  SceneManager::LoadScene("Alpha");
  EXPECT_EQ(eng::FindGameObject("alpha-root"), nullptr);  // not before the next frame
  engine.Frame();
  EXPECT_NE(eng::FindGameObject("alpha-root"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Alpha");
  EXPECT_FALSE(dropped);
  EXPECT_NE(eng::FindGameObject("kept"), nullptr);
  EXPECT_TRUE(eng::FindObjectOfType<Marker>()->awake);
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
  SceneManager::LoadScene("Alpha");
  engine.Frame();
  auto op = SceneManager::LoadSceneAsync("Beta", eng::LoadSceneMode::Additive);
  EXPECT_FALSE(op->IsDone());
  engine.Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Alpha");
  EXPECT_EQ(eng::FindGameObject("beta-root")->GetScene()->GetName(), "Beta");
  auto unload = SceneManager::UnloadSceneAsync("Beta");
  engine.Frame();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(eng::FindGameObject("beta-root"), nullptr);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, RoutineWaitsForAsyncLoad) {
  struct Loader : eng::Behaviour {
    int stage = 0;
    // A member coroutine keeps the this pointer in its frame, not a copy of the object, so the
    // Loader has to outlive the wait.
    eng::Routine Run() {
      stage = 1;
      co_await SceneManager::LoadSceneAsync("Beta", eng::LoadSceneMode::Additive);
      stage = 2;
    }
  };
  auto* go = GameObject::Create("loader");
  eng::DontDestroyOnLoad(go);
  auto* l = go->AddComponent<Loader>();
  l->StartRoutine(l->Run());
  EXPECT_EQ(l->stage, 1);
  // One frame both finishes the load and resumes the routine waiting on it.
  engine.Frame();
  EXPECT_EQ(l->stage, 2);
}

TEST_F(Scenes, UnknownSceneLogsAndCompletes) {
  eng::LogCapture cap;
  auto op = SceneManager::LoadSceneAsync("NoSuchScene");
  engine.Frame();
  // A failed load still completes its operation, so code polling IsDone does not wait forever.
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(cap.Contains("NoSuchScene"));
}

}  // namespace
