/*
 * Runs ResourceManager's static load calls against small asset files and checks three things: what
 * gets cached, what is still pending, and which callbacks ran in which order. Each test begins
 * with both manager types reset, so a cache entry made in one test cannot answer a load in the
 * next. Synchronous loads are checked straight after the call, while asynchronous ones need frames
 * until a worker's result is delivered, hence the waits on FramesUntilWorkers. The last test
 * leaves the manager aside and checks a texture lookup on a component built from a template.
 */
#include "core/resource_manager.h"

#include <gtest/gtest.h>

#include "core/asset_bundles.h"
#include "core/core_components.h"
#include "tests/core/temp_assets.h"

namespace {

using eng::TextAsset;
using qv::ResourceManager;

class ResourceManagerTest : public TempAssetsTest {
 protected:
  // The managers are reached through statics that outlive a fixture object, so both types are
  // reset before a test makes its first load.
  void SetUp() override {
    TempAssetsTest::SetUp();
    ResourceManager::ResetTypeForTesting();
    qv::AssetBundleManager::ResetTypeForTesting();
    Write("Config/a.txt", "alpha");
    Write("Config/b.txt", "beta");
  }
};

TEST_F(ResourceManagerTest, LoadDropsTheTrailingExtensionAndCachesUnderThePathAsked) {
  auto a = ResourceManager::Load<TextAsset>("Config/a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "alpha");
  auto* m = ResourceManager::PeekInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->GetGameObject()->IsHiddenInHierarchy());
  EXPECT_TRUE(m->GetGameObject()->GetScene()->IsPersistent());
  EXPECT_TRUE(m->IsCached("Config/a.txt"));
  // The cache key is the path exactly as asked. The stripped form serves to find the asset and
  // gets no entry of its own.
  EXPECT_FALSE(m->IsCached("Config/a"));
  // The pointers are compared, not the texts, so a second copy with equal content would fail here.
  EXPECT_EQ(ResourceManager::Load<TextAsset>("Config/a.txt"), a);
  // Another type: null, and the entry stays.
  EXPECT_EQ(ResourceManager::Load<eng::Texture>("Config/a.txt"), nullptr);
  EXPECT_TRUE(m->IsCached("Config/a.txt"));
  ResourceManager::Unload("Config/a.txt");
  EXPECT_FALSE(m->IsCached("Config/a.txt"));

  // Only the extension at the end goes, not the same text earlier on.
  Write("Notes/v1.txt/read.txt", "inside");
  // The path to look up is Notes/v1.txt/read. Dropping ".txt" wherever it occurs would give
  // Notes/v1/read, which does not exist.
  auto inner = ResourceManager::Load<TextAsset>("Notes/v1.txt/read.txt");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->text, "inside");

  EXPECT_EQ(ResourceManager::Load<TextAsset>(""), nullptr);
  EXPECT_EQ(ResourceManager::Load<TextAsset>("Config/missing.txt"), nullptr);
  // A failed load leaves no entry, so IsCached being true means there is an object behind the
  // path.
  EXPECT_FALSE(m->IsCached("Config/missing.txt"));
}

TEST_F(ResourceManagerTest, TwoAsyncLoadsOfOnePathShareOneRequest) {
  std::vector<std::string> calls;
  std::shared_ptr<TextAsset> first, second;
  std::vector<float> progress;
  ResourceManager::LoadAsyncWithProgress<TextAsset>(
      "Config/a", [&](std::shared_ptr<TextAsset> t) { calls.push_back("first"), first = t; },
      [&](float p) { progress.push_back(p); });
  ResourceManager::LoadAsync<TextAsset>("Config/a",
                                        [&](std::shared_ptr<TextAsset> t) { calls.push_back("second"), second = t; });
  // Two callers wait, yet one entry is pending, because requests are joined by path.
  EXPECT_EQ(ResourceManager::PeekInstance()->PendingCount(), 1u);
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(FramesUntilWorkers([&] { return calls.size() == 2; }));
  // Callbacks of a shared request run in the order in which they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(ResourceManager::PeekInstance()->PendingCount(), 0u);
  EXPECT_TRUE(ResourceManager::PeekInstance()->IsCached("Config/a"));

  // Cached now: progress 1 and the result inside the call.
  std::vector<std::string> order;
  ResourceManager::LoadAsyncWithProgress<TextAsset>(
      "Config/a", [&](std::shared_ptr<TextAsset> t) { order.push_back(t == first ? "done" : "other"); },
      [&](float p) { order.push_back(p == 1.0f ? "progress 1" : "progress"); });
  // Both entries are there without a frame having run, and progress comes before the result, as it
  // does for a real load.
  EXPECT_EQ(order, (std::vector<std::string>{"progress 1", "done"}));

  // A missing path ends with null after progress 1; nothing is cached.
  bool missingDone = false;
  float lastProgress = 0;
  ResourceManager::LoadAsyncWithProgress<TextAsset>(
      "Config/missing", [&](std::shared_ptr<TextAsset> t) { missingDone = !t; }, [&](float p) { lastProgress = p; });
  // missingDone turns true only for a null result, so the wait ending already proves that the
  // callback got null.
  ASSERT_TRUE(FramesUntilWorkers([&] { return missingDone; }));
  EXPECT_EQ(lastProgress, 1.0f);
  EXPECT_FALSE(ResourceManager::PeekInstance()->IsCached("Config/missing"));
}

TEST_F(ResourceManagerTest, BatchesReportEachPathAndFinishOnce) {
  int emptyDone = 0;
  // An empty batch does not call its completion action, not even some frames later. Code that
  // waits for a batch has to deal with an empty list itself.
  ResourceManager::LoadBatch({}, [&] { ++emptyDone; });
  engine.Frames(3);
  EXPECT_EQ(emptyDone, 0);

  ResourceManager::Load<TextAsset>("Config/b");  // cached before the batch
  std::map<std::string, std::string> got;
  int allDone = 0;
  std::vector<float> progress;
  ResourceManager::LoadBatchWithProgress(
      {{"Config/a", [&](const eng::AnyResource& r) { got["a"] = r.As<TextAsset>()->text; }},
       {"Config/b", [&](const eng::AnyResource& r) { got["b"] = r.As<TextAsset>()->text; }},
       {"Config/missing", [&](const eng::AnyResource& r) { got["missing"] = r ? "?" : "null"; }}},
      [&] { ++allDone; }, [&](float p) { progress.push_back(p); });
  EXPECT_EQ(got.count("b"), 1u);  // the cached one at once
  // Only the two uncached paths still need workers here; "b" was reported inside the call.
  ASSERT_TRUE(FramesUntilWorkers([&] { return allDone > 0; }));
  // The extra frames give a second completion call the chance to show up before the count is
  // checked.
  engine.Frames(2);
  EXPECT_EQ(allDone, 1);
  // A path that cannot be loaded still reports, with null, and counts towards the end of the
  // batch; otherwise allDone would stay 0.
  EXPECT_EQ(got, (std::map<std::string, std::string>{{"a", "alpha"}, {"b", "beta"}, {"missing", "null"}}));
  // Sorted means that progress may repeat a value but must not fall.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  // A batch of cached paths completes before the call returns.
  int cachedDone = 0;
  // Item actions may be null; the completion action alone is enough.
  ResourceManager::LoadBatch({{"Config/a", nullptr}, {"Config/b", nullptr}}, [&] { ++cachedDone; });
  engine.Frame();
  EXPECT_EQ(cachedDone, 1);
}

// Clear treats the two kinds of waiter differently. A plain load's callback is dropped, while a
// batch item gets null and the batch then completes, so code that waits for a batch is not left
// hanging.
TEST_F(ResourceManagerTest, ClearCancelsLoadsAndCompletesWaitingBatches) {
  ResourceManager::Load<TextAsset>("Config/b");
  int plainCalls = 0;
  ResourceManager::LoadAsync<TextAsset>("Config/a", [&](std::shared_ptr<TextAsset>) { ++plainCalls; });
  std::vector<std::string> items;
  int allDone = 0;
  // This item asks for the path that the plain load is already waiting for, so Clear meets one
  // path with both kinds of waiter.
  ResourceManager::LoadBatch({{"Config/a", [&](const eng::AnyResource& r) { items.push_back(r ? "a" : "a:null"); }}},
                             [&] { ++allDone; });
  ResourceManager::Clear();
  EXPECT_FALSE(ResourceManager::PeekInstance()->IsCached("Config/b"));
  EXPECT_EQ(ResourceManager::PeekInstance()->PendingCount(), 0u);
  FramesUntilWorkers([&] { return allDone > 0; });
  // A worker may still be busy with the cancelled load. These frames would deliver its late
  // result, which must reach neither callback.
  engine.Frames(10);
  EXPECT_EQ(plainCalls, 0);
  EXPECT_EQ(items, (std::vector<std::string>{"a:null"}));
  EXPECT_EQ(allDone, 1);
}

TEST_F(ResourceManagerTest, TextureSetFindsTexturesByName) {
  WritePng("Tex/red.png", 2, 2);
  WritePng("Tex/blue.png", 2, 2);
  WriteTemplate("Prefabs/set", "Set", R"([{"type":"TextureSet","fields":{"textures":["Tex/red","Tex/blue"]}}])");
  // The template names its component only by the text "TextureSet", so the type is registered
  // before anything is instantiated.
  qv::RegisterCoreComponentTypes();
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/set");
  ASSERT_TRUE(tpl);
  auto* set = tpl->Instantiate()->GetComponent<qv::TextureSet>();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->textures.size(), 2u);
  ASSERT_NE(set->FindTexture("blue"), nullptr);
  // The lookup goes by the texture's own name, the last part of its path: Tex/blue is found as
  // "blue".
  EXPECT_EQ(set->FindTexture("blue")->Name(), "blue");
  EXPECT_EQ(set->FindTexture("green"), nullptr);
}

}  // namespace
