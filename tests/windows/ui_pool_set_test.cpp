/*
 * Exercises pooled UI rows through UIPoolSet: spawning up to a limit, returning rows, preloading
 * and clearing. A fixture writes two small templates for each test, one with a PoolRow component
 * and one with no components. Spawning by path gives back an IPoolObject whose handle carries the
 * callback that returns it to the set. PoolRow counts its spawn and despawn calls, so a test can
 * tell a refused return from one that took effect. The last test reaches the same pools through an
 * agent component that preloads when it wakes.
 */
#include "windows/ui_pool_set.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "engine/log.h"
#include "tests/core/temp_assets.h"

namespace qv {
namespace {

// A list row with its counts set in the template.
class PoolRow : public eng::Behaviour, public IPoolObject {
 public:
  // Defaults for a row whose template leaves the fields out. UI/row overrides them and sets max to
  // 3, which gives the tests a limit to run into.
  int preInit = 2, increase = 1, max = 0;
  int spawns = 0, despawns = 0;

  void OnSpawn() override { ++spawns; }
  void OnDespawn() override { ++despawns; }
  int PreInitCount() const override { return preInit; }
  int IncreaseCount() const override { return increase; }
  int MaxCount() const override { return max; }
  eng::GameObject* SceneObject() const override { return GetGameObject(); }
  PoolHandle* Handle() const override { return handle_.get(); }
  void SetHandle(std::shared_ptr<PoolHandle> h) override { handle_ = std::move(h); }
  static void Describe(eng::FieldList<PoolRow>& f) {
    f.Add("preInit", &PoolRow::preInit).Add("increase", &PoolRow::increase).Add("max", &PoolRow::max);
  }

 private:
  // Shared ownership lets the row keep its handle readable after the set that supplied it has been
  // destroyed.
  std::shared_ptr<PoolHandle> handle_;
};

class UIPoolSetTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    // The static initialiser runs once per process, so the component types are registered a single
    // time although SetUp runs before each test.
    static bool registered = [] {
      ENG_REGISTER_COMPONENT(PoolRow);
      ENG_REGISTER_COMPONENT(UIPoolSetAgent);
      return true;
    }();
    (void)registered;
    // The reset comes before the templates are written, so each test loads the ones written just
    // below.
    ResourceManager::ResetTypeForTesting();
    WriteTemplate("UI/row", "Row", R"([{"type":"PoolRow","fields":{"preInit":2,"increase":1,"max":3}}])");
    WriteTemplate("UI/bare", "Bare");
  }
  // A null transform gives -1, so it can't pass for a transform with 0 children.
  static int ChildCount(eng::Transform* t) { return t ? t->GetChildCount() : -1; }
};

TEST_F(UIPoolSetTest, SpawnStopsAtTheMaximumAndADoubleReturnIsRefused) {
  eng::EngineTestScope engine;
  auto* window = eng::GameObject::Create("window");
  UIPoolSet set(window->GetTransform());
  ASSERT_EQ(set.Holder()->GetParent(), window->GetTransform());
  EXPECT_EQ(set.Holder()->GetGameObject()->GetName(), "[UIPoolSet]");

  // The template's counts allow 2 preloaded rows plus 1 added, which is the maximum of 3, so the
  // fourth request below gets null.
  IPoolObject* a = set.SpawnPath("UI/row");
  IPoolObject* b = set.SpawnPath("UI/row");
  IPoolObject* c = set.SpawnPath("UI/row");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(set.SpawnPath("UI/row"), nullptr);  // three out, no free one
  EXPECT_EQ(set.Holder()->Find("pool_Row")->GetChildCount(), 3);
  EXPECT_TRUE(a->SceneObject()->ActiveSelf());

  ASSERT_TRUE(b->Handle() && b->Handle()->DespawnCallback);
  EXPECT_TRUE(b->Handle()->DespawnCallback(b));
  EXPECT_FALSE(b->SceneObject()->ActiveSelf());
  // Returning a row also clears its callback, so a null callback marks a row that is already back.
  EXPECT_EQ(b->Handle()->DespawnCallback, nullptr);
  EXPECT_FALSE(set.DespawnItem(b));  // twice: refused, nothing changes
  // The count stays at 1, so the refused second return did not run OnDespawn again.
  EXPECT_EQ(static_cast<PoolRow*>(b)->despawns, 1);
  EXPECT_EQ(set.SpawnPath("UI/row"), b);  // the freed row comes back
  EXPECT_FALSE(set.DespawnItem(nullptr));
}

TEST_F(UIPoolSetTest, DespawnAllLeavesItemsWithoutACallback) {
  eng::EngineTestScope engine;
  UIPoolSet set(eng::GameObject::Create("owner")->GetTransform());
  IPoolObject* a = set.SpawnPath("UI/row");
  IPoolObject* b = set.SpawnPath("UI/row");
  set.DespawnAll();
  EXPECT_FALSE(a->SceneObject()->ActiveSelf());
  EXPECT_FALSE(b->SceneObject()->ActiveSelf());
  EXPECT_EQ(a->Handle()->DespawnCallback, nullptr);
  EXPECT_FALSE(set.DespawnItem(a));  // already back
  EXPECT_EQ(static_cast<PoolRow*>(a)->despawns, 1);

  set.Clear();
  EXPECT_EQ(ChildCount(set.Holder()), 0);
  EXPECT_NE(set.Holder(), nullptr);  // the set's own holder stays
}

TEST_F(UIPoolSetTest, PreloadMakesItemsOnceAndBadTemplatesMakeNoPool) {
  eng::EngineTestScope engine;
  UIPoolSet set(eng::GameObject::Create("owner")->GetTransform());
  set.PreloadPath("UI/row");
  // The pool object is named after the template's root object, "Row", and not after its path
  // "UI/row".
  eng::Transform* pool = set.Holder()->Find("pool_Row");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetChildCount(), 2);
  set.PreloadPath("UI/row");  // has a pool: nothing new
  EXPECT_EQ(pool->GetChildCount(), 2);

  eng::LogCapture log;
  EXPECT_EQ(set.SpawnPath("UI/missing"), nullptr);
  // UI/bare exists but was written without components, while UI/missing was never written. Both
  // give null, and neither leaves an empty pool under the holder.
  EXPECT_EQ(set.SpawnPath("UI/bare"), nullptr);
  EXPECT_TRUE(log.Contains("has no IPoolObject component"));
  EXPECT_EQ(set.Holder()->GetChildCount(), 1);  // only the row's pool
  EXPECT_EQ(set.Spawn(nullptr), nullptr);
}

TEST_F(UIPoolSetTest, AnItemOutlivingItsSetHasNothingToReturnTo) {
  eng::EngineTestScope engine;
  IPoolObject* item = nullptr;
  {
    // The inner scope destroys the set while the test still holds the item.
    UIPoolSet set(eng::GameObject::Create("owner")->GetTransform());
    item = set.SpawnPath("UI/row");
    ASSERT_NE(item, nullptr);
  }
  // Unlike after a normal return, the callback is still set here. It reports false because its set
  // is gone.
  EXPECT_FALSE(item->Handle()->DespawnCallback(item));
}

TEST_F(UIPoolSetTest, AgentPreloadsItsTargetWhenItWakes) {
  eng::EngineTestScope engine;
  WriteTemplate("UI/list", "List", R"([{"type":"UIPoolSetAgent","fields":{"target":"UI/row"}}])");
  auto list = ResourceManager::Load<eng::ObjectTemplate>("UI/list");
  ASSERT_NE(list, nullptr);
  auto* agent = list->Instantiate()->GetComponent<UIPoolSetAgent>();
  ASSERT_NE(agent, nullptr);
  UIPoolSet* set = agent->GetPoolSet();
  // Asking the agent again must hand back the same set, not build a second one.
  EXPECT_EQ(set, agent->EnsurePoolSet(true));
  ASSERT_NE(set->Holder()->Find("pool_Row"), nullptr);
  // Nothing here calls PreloadPath, so the two rows, matching preInit, come from the agent waking
  // inside Instantiate.
  EXPECT_EQ(set->Holder()->Find("pool_Row")->GetChildCount(), 2);
}

}  // namespace
}  // namespace qv
