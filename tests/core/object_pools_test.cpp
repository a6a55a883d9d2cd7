/*
 * Checks the pooling layers. ObjectPool and SceneObjectPool keep copies of one template on a free
 * stack; ObjPoolManager finds a pool by the name of a clone, and PoolManager by an id made from
 * the path, giving the object a handle for its own return. Spawning takes the last object
 * returned, or makes more within the growth step and the cap. Returning a scene object deactivates
 * it and must count once, even when the deactivation itself triggers a second return. Pools for
 * plain collections are tested at the end.
 */
#include "core/object_pools.h"

#include <gtest/gtest.h>

#include "core/collection_pools.h"
#include "core/resource_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "tests/core/temp_assets.h"

namespace {

using qv::IPoolObject;
using qv::ObjectPool;
using qv::ObjPoolManager;
using qv::ObjPools;
using qv::PoolHandle;
using qv::PoolManager;
using qv::SceneObjectPool;

// A pooled component with settings from its template and hook counters.
class PooledThing : public eng::Behaviour, public IPoolObject {
 public:
  // Defaults for templates that leave a field out: Prefabs/thing sets preInit and max, so increase
  // stays 1. PoolManager sizes its pools from these, while tests that build an ObjectPool directly
  // pass their own numbers.
  int preInit = 2, increase = 1, max = 0;
  int spawns = 0, despawns = 0;
  // Hands itself back through its handle when deactivated, as a playing
  // effect does.
  bool returnOnDisable = false;

  void OnSpawn() override { ++spawns; }
  void OnDespawn() override { ++despawns; }
  int PreInitCount() const override { return preInit; }
  int IncreaseCount() const override { return increase; }
  int MaxCount() const override { return max; }
  eng::GameObject* SceneObject() const override { return GetGameObject(); }
  PoolHandle* Handle() const override { return handle_.get(); }
  void SetHandle(std::shared_ptr<PoolHandle> h) override { handle_ = std::move(h); }

  // The names given here are the keys under "fields" in a template's JSON; returnOnDisable is not
  // listed and is set by the tests in code.
  static void Describe(eng::FieldList<PooledThing>& f) {
    f.Add("preInit", &PooledThing::preInit).Add("increase", &PooledThing::increase).Add("max", &PooledThing::max);
  }

 protected:
  void OnDisable() override {
    if (returnOnDisable && handle_ && handle_->DespawnCallback) {
      // Called through a copy, because the return empties DespawnCallback in the handle and could
      // otherwise destroy the function while it runs.
      auto cb = handle_->DespawnCallback;
      nestedResult = cb(this);
    }
  }

 public:
  // Starts as true so that false can come only from a nested return that was refused.
  bool nestedResult = true;

 private:
  std::shared_ptr<PoolHandle> handle_;
};

class PoolsTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    // A function-local static runs its initialiser once in the process, so the type is registered
    // a single time although SetUp runs for each test.
    static bool registered = [] {
      ENG_REGISTER_COMPONENT(PooledThing);
      return true;
    }();
    (void)registered;
    ObjPoolManager::ResetTypeForTesting();
    PoolManager::ResetTypeForTesting();
    qv::ResourceManager::ResetTypeForTesting();
    WriteTemplate("Prefabs/thing", "Thing", R"([{"type":"PooledThing","fields":{"preInit":2,"max":3}}])", "[2, 2, 2]");
    WriteTemplate("Prefabs/plain", "Plain");
    WriteTemplate("Prefabs/bare", "Bare");  // no pooled component
  }
  qv::ObjectTemplatePtr Template(const std::string& path) { return ObjPoolManager::LoadTemplate(path); }
};

TEST_F(PoolsTest, MaxCountCapsAllocAndSpawn) {
  auto* holder = eng::GameObject::Create("holder")->GetTransform();
  ObjectPool<PooledThing> pool(Template("Prefabs/thing"), 1, holder, 3);
  pool.Alloc(2);
  EXPECT_EQ(pool.Count(), 2);
  pool.Alloc(5);  // only one more fits
  EXPECT_EQ(pool.Count(), 3);
  pool.Alloc(1);
  EXPECT_EQ(pool.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool.Spawn(), nullptr);
  // All three are out and the cap is 3, so Spawn gives null; callers must check for it.
  EXPECT_EQ(pool.Spawn(), nullptr);
  EXPECT_EQ(holder->GetChildCount(), 3);

  // No cap for 0 and -1; growth 0 yields only what was made in advance.
  for (int max : {0, -1}) {
    ObjectPool<PooledThing> open(Template("Prefabs/thing"), 2, holder, max);
    // With a growth step of 2, spawns 1, 3, 5 and 7 each find the stack empty and make two: 8
    // made, 7 out, 1 free.
    for (int i = 0; i < 7; ++i) EXPECT_NE(open.Spawn(), nullptr);
    EXPECT_EQ(open.Count(), 8);
  }
  ObjectPool<PooledThing> fixed(Template("Prefabs/thing"), 0, holder, 0);
  fixed.Alloc(1);
  EXPECT_NE(fixed.Spawn(), nullptr);
  EXPECT_EQ(fixed.Spawn(), nullptr);
}

TEST_F(PoolsTest, SpawnAndDespawnRunHooksResetPlacementAndReuseLastInFirstOut) {
  auto* holder = eng::GameObject::Create("holder")->GetTransform();
  ObjectPool<PooledThing> pool(Template("Prefabs/thing"), 1, holder, 0);
  PooledThing* a = pool.Spawn();
  PooledThing* b = pool.Spawn();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(a->spawns, 1);
  auto* elsewhere = eng::GameObject::Create("elsewhere");
  a->GetTransform()->SetParent(elsewhere->GetTransform(), false);
  a->GetTransform()->SetLocalPosition({5, 6, 7});
  a->GetTransform()->SetLocalScale({9, 9, 9});
  a->GetTransform()->SetLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(pool.Despawn(a));
  EXPECT_FALSE(pool.Despawn(a));  // a second return changes nothing
  EXPECT_EQ(a->despawns, 1);
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(a->GetTransform()->GetParent(), holder);
  EXPECT_EQ(a->GetTransform()->GetLocalPosition(), eng::Vec3(0));
  EXPECT_EQ(a->GetTransform()->GetLocalScale(), eng::Vec3(2));  // the template's
  EXPECT_EQ(a->GetTransform()->GetLocalRotation(), eng::Quat(1, 0, 0, 0));
  EXPECT_EQ(pool.Spawn(), a);

  // DespawnAll returns newest first, so the first spawned is taken next.
  std::vector<PooledThing*> seen;
  // The object a was taken again after b, so it is the newest and goes back first; b goes back
  // last and lies on top of the stack.
  pool.DespawnAll([&](PooledThing* t) { seen.push_back(t); });
  EXPECT_EQ(seen, (std::vector<PooledThing*>{a, b}));
  EXPECT_EQ(pool.Spawn(), b);

  // Plain pools leave placement alone.
  SceneObjectPool plain(Template("Prefabs/plain"), 1, holder, 0);
  eng::GameObject* p = plain.Spawn();
  p->GetTransform()->SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(plain.Despawn(p));
  EXPECT_EQ(p->GetTransform()->GetLocalPosition(), eng::Vec3(1, 2, 3));
  EXPECT_FALSE(p->ActiveSelf());
}

TEST_F(PoolsTest, AnInstanceWithoutTheComponentIsAnError) {
  auto* holder = eng::GameObject::Create("holder")->GetTransform();
  ObjectPool<PooledThing> pool(Template("Prefabs/bare"), 1, holder, 0);
  try {
    pool.Alloc(2);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ObjectPool<PooledThing> : Alloc() : T is null! T = PooledThing");
  }
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(PoolsTest, ClearDestroysEverythingAtOnce) {
  auto* holderObject = eng::GameObject::Create("holder");
  ObjectPool<PooledThing> pool(Template("Prefabs/thing"), 1, holderObject->GetTransform(), 0);
  // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
  eng::Ref<PooledThing> out = pool.Spawn();
  pool.Alloc(2);
  // No frame runs before the checks, so the instance still out, and the holder too, must be gone
  // when this returns.
  pool.Clear(true);
  EXPECT_FALSE(out.Get());
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(eng::FindGameObject("holder"), nullptr);
  EXPECT_EQ(out.Get(), nullptr);
}

TEST_F(PoolsTest, ObjPoolManagerFindsPoolsByCloneNames) {
  ObjPools::Preload(Template("Prefabs/plain"), 2);
  auto* m = ObjPoolManager::PeekInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->GetGameObject()->IsHiddenInHierarchy());
  ASSERT_NE(ObjPoolManager::Holder(), nullptr);
  EXPECT_EQ(ObjPoolManager::Holder()->GetName(), "[ObjPools]");
  SceneObjectPool* pool = m->GetPool("Plain");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 2);
  EXPECT_EQ(pool->Holder()->GetGameObject()->GetName(), "pool_Plain");

  eng::GameObject* go = ObjPools::SpawnPath("Prefabs/plain");
  ASSERT_NE(go, nullptr);
  // This name is what leads Despawn back to the pool: cutting the suffix leaves "Plain", the name
  // the pool is found by.
  EXPECT_EQ(go->GetName(), "Plain(Clone)");
  EXPECT_TRUE(ObjPools::Despawn(go));
  EXPECT_FALSE(ObjPools::Despawn(go));  // once on the free stack
  EXPECT_TRUE(pool->IsFree(go));
  EXPECT_EQ(pool->Count(), 2);

  // Only one trailing "(Clone)" is cut.
  go = ObjPools::SpawnPath("Prefabs/plain");
  go->SetName("Plain(Clone)(Clone)");
  // Cutting one suffix leaves "Plain(Clone)", and no pool has that name. The next line names the
  // pool outright and succeeds.
  EXPECT_FALSE(ObjPools::Despawn(go));
  EXPECT_TRUE(m->Despawn(go, "Plain"));

  eng::LogCapture log;
  EXPECT_EQ(m->CreateNewPool(nullptr, true, 1), nullptr);
  EXPECT_TRUE(log.Contains("ObjPoolManager : CreateNewPool() : prefab is null!"));
  EXPECT_EQ(ObjPools::SpawnPath("Prefabs/none"), nullptr);
}

TEST_F(PoolsTest, ObjPoolsDespawnMakesNoManager) {
  auto* go = eng::GameObject::Create("Plain(Clone)");
  // The name has the form of a clone's, but with no manager there is nothing to return to, and
  // asking must not create one.
  EXPECT_FALSE(ObjPools::Despawn(go));
  EXPECT_EQ(ObjPoolManager::PeekInstance(), nullptr);
}

TEST_F(PoolsTest, InstancesDestroyedWithTheirSceneAreNotHandedOut) {
  eng::SceneManager::RegisterBuilder("Next", [](eng::Scene&) {});
  ObjPools::Preload(Template("Prefabs/plain"), 2);
  eng::GameObject* kept = ObjPools::SpawnPath("Prefabs/plain");
  // Spawned objects stay under the pool's holder, so this one is detached first or it would be
  // destroyed with the holder.
  kept->GetTransform()->SetParent(nullptr);
  eng::DontDestroyOnLoad(kept);
  eng::SceneManager::LoadScene("Next");  // takes "[ObjPools]" and the free instances with it
  engine.Frames(2);
  SceneObjectPool* pool = ObjPoolManager::GetInstance()->GetPool("Plain");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 1);  // only the one out of the pool is left
  eng::GameObject* fresh = ObjPools::SpawnPath("Prefabs/plain");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDestroying());
  EXPECT_TRUE(fresh->ActiveSelf());
  EXPECT_NE(fresh->GetTransform()->GetParent(), nullptr);
  EXPECT_EQ(ObjPoolManager::Holder()->GetName(), "[ObjPools]");
}

TEST_F(PoolsTest, PoolManagerHandsOutHandlesAndTakesANestedReturnOnce) {
  auto* m = PoolManager::GetInstance();
  m->Preload("Prefabs/thing");
  const auto id = PoolManager::GeneratePoolId("Prefabs/thing");
  // The id depends on the characters alone, so a literal and a std::string with the same path
  // reach the same pool.
  EXPECT_EQ(id, PoolManager::GeneratePoolId(std::string("Prefabs/thing")));
  auto* pool = m->GetPool(id);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), 2);  // the template's preInit
  EXPECT_EQ(pool->GetMaxCount(), 3);
  EXPECT_EQ(pool->Holder()->GetParent(), m->GetTransform());

  auto* thing = static_cast<PooledThing*>(m->Spawn("Prefabs/thing"));
  ASSERT_NE(thing, nullptr);
  ASSERT_NE(thing->Handle(), nullptr);
  EXPECT_EQ(thing->Handle()->PoolId, id);
  ASSERT_TRUE(thing->Handle()->DespawnCallback);

  // Its deactivation hands it back once more while the first return runs.
  thing->returnOnDisable = true;
  // The deactivation inside this call runs OnDisable, which finds the callback still set and calls
  // it. That nested return is refused with false, and the outer one then succeeds and leaves the
  // callback empty.
  EXPECT_TRUE(m->Despawn(thing));
  EXPECT_FALSE(thing->nestedResult);
  EXPECT_EQ(thing->despawns, 1);
  EXPECT_FALSE(thing->Handle()->DespawnCallback);
  EXPECT_FALSE(m->Despawn(thing));
  // Freed once: two spawns give two different objects.
  thing->returnOnDisable = false;
  auto* first = m->Spawn("Prefabs/thing");
  auto* second = m->Spawn("Prefabs/thing");
  // Had the object been put on the stack twice, both spawns would give the same one. Both come
  // from the two preloaded, so the count stays 2.
  EXPECT_NE(first, second);
  EXPECT_EQ(pool->Count(), 2);

  // A missing path is a caller's error and throws, whereas a prefab that is absent or lacks the
  // component is logged and gives null.
  EXPECT_THROW(PoolManager::GeneratePoolId(std::nullopt), std::invalid_argument);
  eng::LogCapture log;
  EXPECT_EQ(m->Spawn("Prefabs/bare"), nullptr);
  EXPECT_TRUE(log.Contains("PoolManager : CreateNewPool() : IPoolObject script is null! prefabPath = Prefabs/bare"));
  EXPECT_EQ(m->Spawn("Prefabs/none"), nullptr);
  EXPECT_TRUE(log.Contains("PoolManager : CreateNewPool() : prefab is null! prefabPath = Prefabs/none"));
}

TEST(CollectionPoolsTest, ReleasedCollectionsComeBackEmpty) {
  std::vector<int>* a = qv::ListPool<int>::Get();
  a->assign({1, 2, 3});
  qv::ListPool<int>::Release(a);
  std::vector<int>* again = qv::ListPool<int>::Get();
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->empty());
  // Release empties the vector but keeps its capacity, so reuse saves the allocation.
  EXPECT_GE(again->capacity(), 3u);
  std::vector<int>* other = qv::ListPool<int>::Get();
  EXPECT_NE(other, again);
  qv::ListPool<int>::Release(again);
  qv::ListPool<int>::Release(other);

  auto* set = qv::HashSetPool<int>::Get();
  set->insert(4);
  qv::HashSetPool<int>::Release(set);
  EXPECT_TRUE(qv::HashSetPool<int>::Get()->empty());
  auto* map = qv::DictionaryPool<int, int>::Get();
  (*map)[1] = 2;
  qv::DictionaryPool<int, int>::Release(map);
  EXPECT_TRUE((qv::DictionaryPool<int, int>::Get()->empty()));

  // Releasing the top twice is refused with an error line.
  qv::ObjectStackPool<std::vector<int>> pool;
  auto* l = pool.Get();
  pool.Release(l);
  eng::LogCapture log;
  pool.Release(l);
  EXPECT_TRUE(log.Contains("CSObjectPool error. Trying to push object that is already in the pool"));
  // Still one: a second entry would later hand the same vector to two callers.
  EXPECT_EQ(pool.CountInactive(), 1u);
}

}  // namespace
