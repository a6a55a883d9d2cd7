/*
 * Tests write small asset files into a temporary folder and load them back through a cache keyed
 * by path, checking which object comes back, what stays cached and what is logged on failure. The
 * cache, the root folder and the loader table are static state shared by the whole program, so the
 * base fixture sets them up before each test and empties the cache after it. Asynchronous loads
 * finish on engine frames, so their fixture adds a headless engine and a helper that waits for the
 * worker threads before stepping a frame.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/testing.h"
#include "engine/thread_pool.h"
#include "engine/time.h"

namespace {

namespace fs = std::filesystem;

// Fields left out of the JSON keep the values given here: {"frame":60} yields frame 60 and speed
// 1. Describe ties each JSON name to its member.
struct Wave {
  int frame = 0;
  float speed = 1;
  static void Describe(eng::FieldList<Wave>& f) { f.Add("frame", &Wave::frame).Add("speed", &Wave::speed); }
};

// Covers the harder field kinds: a list of described structs, whose errors are reported by element
// as in waves[1].speed, and a reference to another resource of the same type, which stays a path
// until it is asked for.
struct StageAsset {
  int id = 0;
  std::string title = "untitled";
  std::vector<Wave> waves;
  eng::ResourceRef<StageAsset> next;
  static void Describe(eng::FieldList<StageAsset>& f) {
    f.Add("id", &StageAsset::id)
        .Add("title", &StageAsset::title)
        .Add("waves", &StageAsset::waves)
        .Add("next", &StageAsset::next);
  }
};

// A second JSON type. It shares its extension with StageAsset, so "$type" in the file is what
// tells the two apart.
struct SoundAsset {
  float volume = 0;
  static void Describe(eng::FieldList<SoundAsset>& f) { f.Add("volume", &SoundAsset::volume); }
};

// A non-JSON resource type, as the texture and audio loaders register theirs.
struct Blob {
  // The last part of the path without its extension: loading "x/data" gives "data".
  std::string name;
  std::size_t size = 0;
};

// A worker-thread loader that fails with something that is no std::exception.
struct Thrower {};

// Built on the main thread only, as a texture would be.
struct DeviceThing {
  // Filled in by the loader with the thread it runs on, so a test can compare it with its own
  // thread.
  std::thread::id builtOn;
};
// Counts the blobs built, to show that requests for one path share a load. A plain int is enough
// because the Blob loader is registered without the worker-thread option.
int g_blobLoads = 0;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id separates programs running together and the counter separates tests within
    // one program, so no test sees another's files.
    base_ = fs::temp_directory_path() / ("qv_resources_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    // Sits one level below base_, so a file written to "../outside.json" is outside the root but
    // still inside the folder that TearDown removes.
    root_ = base_ / "assets";
    fs::create_directories(root_);
    eng::Resources::SetRoot(root_);
    eng::Resources::Clear();
    eng::Resources::RegisterDataAsset<StageAsset>("StageAsset");
    eng::Resources::RegisterDataAsset<SoundAsset>("SoundAsset");
    eng::Resources::RegisterLoader<Blob>("Blob", {".bin"}, [](const eng::ResourceSource& src, std::string& error) {
      // A loader reports failure by filling in error and returning null; the text then appears in
      // the log after the path, as "Resources: Blobs/empty: empty blob".
      if (src.bytes.empty()) {
        error = "empty blob";
        return std::shared_ptr<Blob>();
      }
      ++g_blobLoads;
      return std::make_shared<Blob>(Blob{src.Name(), src.bytes.size()});
    });
    eng::Resources::RegisterLoader<DeviceThing>("DeviceThing", {".dev"}, [](const eng::ResourceSource&, std::string&) {
      return std::make_shared<DeviceThing>(DeviceThing{std::this_thread::get_id()});
    });
    // The return type is spelled out because a lambda whose body only throws would otherwise be
    // deduced to return void. The option marks it for the worker threads, so the exception is
    // raised there during an asynchronous load.
    eng::Resources::RegisterLoader<Thrower>(
        "Thrower", {".thr"}, [](const eng::ResourceSource&, std::string&) -> std::shared_ptr<Thrower> { throw 7; },
        eng::ResourceLoaderOptions{true});
    g_blobLoads = 0;
  }
  // Drops the cached objects and the root before the files go. The error_code overload keeps a
  // failed removal from throwing out of the teardown.
  void TearDown() override {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  // Creates missing parent folders and writes the bytes unchanged. The unnamed stream is closed at
  // the end of its statement, so the file can be loaded right after the call. An existing file is
  // replaced.
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path base_, root_;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCachesTheSameObject) {
  Write("_StageDatas/StageData01_N.json",
        R"({"$type":"StageAsset","id":1,"waves":[{"frame":60},{"frame":120,"speed":2.5}]})");
  auto a = eng::Resources::Load<StageAsset>("_StageDatas/StageData01_N");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, 1);
  EXPECT_EQ(a->title, "untitled");
  ASSERT_EQ(a->waves.size(), 2u);
  EXPECT_EQ(a->waves[1].speed, 2.5f);
  EXPECT_TRUE(eng::Resources::IsCached("_StageDatas/StageData01_N"));
  // Compares pointers, not contents: the second load must return the very object of the first.
  EXPECT_EQ(eng::Resources::Load<StageAsset>("_StageDatas/StageData01_N"), a);
  EXPECT_EQ(eng::Resources::PathOf(a), "_StageDatas/StageData01_N");
  // The cache answers even after the file is gone.
  fs::remove(root_ / "_StageDatas/StageData01_N.json");
  EXPECT_EQ(eng::Resources::Load<StageAsset>("_StageDatas/StageData01_N"), a);

  // Unload forgets it: the next load reads the file again.
  Write("_StageDatas/StageData01_N.json", R"({"$type":"StageAsset","id":2})");
  // Needed although the file has already been rewritten, since the cache would go on answering
  // with the first object.
  eng::Resources::Unload("_StageDatas/StageData01_N");
  auto b = eng::Resources::Load<StageAsset>("_StageDatas/StageData01_N");
  ASSERT_TRUE(b);
  // The first object is still held by a, so its address cannot have been reused and the comparison
  // is meaningful.
  EXPECT_NE(b, a);
  EXPECT_EQ(b->id, 2);
}

TEST_F(ResourcesTest, TypedLoadRefusesAnotherType) {
  Write("AssetSet/stage.json", R"({"$type":"StageAsset","id":4})");
  {
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<SoundAsset>("AssetSet/stage"));  // from the file
    EXPECT_TRUE(cap.Contains("\"AssetSet/stage\" is a StageAsset, not a SoundAsset"));
    // A refused load must leave nothing behind, or the load as StageAsset below would not start
    // from the file.
    EXPECT_FALSE(eng::Resources::IsCached("AssetSet/stage"));
  }
  auto stage = eng::Resources::Load<StageAsset>("AssetSet/stage");
  ASSERT_TRUE(stage);
  {
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<SoundAsset>("AssetSet/stage"));  // from the cache
    EXPECT_TRUE(cap.Contains("\"AssetSet/stage\" is a StageAsset, not a SoundAsset"));
    EXPECT_FALSE(eng::Resources::Load<Blob>("AssetSet/stage"));  // a type whose files are not JSON
  }
  EXPECT_EQ(eng::Resources::Load<StageAsset>("AssetSet/stage"), stage);  // the entry stayed
}

TEST_F(ResourcesTest, BadAssetsGiveNullWithOneLineNamingFileAndField) {
  struct Case {
    const char* text;
    // Matched as part of a logged line, so a case may give just the start of the message.
    const char* line;
  };
  // The cases cover text that ends too early, a wrong field type, a number beyond int (4294967296
  // is 2 to the power 32), a reference that climbs out of the root, a missing "$type" and numbers
  // that overflow a double.
  const Case cases[] = {
      {R"({"$type":"StageAsset","waves":[{"frame":1},)", "Resources: AssetSet/bad: parse error at line 1"},
      {R"({"$type":"StageAsset","waves":[{"frame":1},{"speed":"fast"}]})",
       "Resources: AssetSet/bad: waves[1].speed: expected number, got string"},
      {R"({"$type":"StageAsset","id":4294967296})", "Resources: AssetSet/bad: id: 4294967296 is out of range"},
      {R"({"$type":"StageAsset","next":"../../etc/passwd"})",
       "Resources: AssetSet/bad: next: \"../../etc/passwd\" is not a resource path"},
      {R"({"id":1})", "Resources: AssetSet/bad: no \"$type\""},
      {R"([1,2])", "Resources: AssetSet/bad: no \"$type\""},
      {"", "Resources: AssetSet/bad: parse error"},
      // Too large for a double: the JSON library reports it as out of range, not as a parse error.
      {R"({"$type":"StageAsset","waves":[{"speed":1e500}]})",
       "Resources: AssetSet/bad: number overflow parsing '1e500'"},
      {R"({"$type":"StageAsset","id":-1e400})", "Resources: AssetSet/bad: number overflow"},
  };
  // The cases share one path, which works because a failed load is not cached: each pass reads the
  // file just written.
  for (const auto& c : cases) {
    Write("AssetSet/bad.json", c.text);
    // A new capture for each case, so the count of one error belongs to this load alone.
    eng::LogCapture cap;
    EXPECT_FALSE(eng::Resources::Load<StageAsset>("AssetSet/bad")) << c.text;
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1) << c.text;
    // Guards the call to back() in the message below, which would be undefined on an empty list.
    ASSERT_FALSE(cap.Lines().empty());
    EXPECT_TRUE(cap.Contains(c.line)) << c.text << "\n got: " << cap.Lines().back();
    EXPECT_FALSE(eng::Resources::IsCached("AssetSet/bad"));
  }
  // Nothing was cached, so a mended file loads.
  Write("AssetSet/bad.json", R"({"$type":"StageAsset","id":9})");
  auto ok = eng::Resources::Load<StageAsset>("AssetSet/bad");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->id, 9);

  // A loader's own failure is reported the same way.
  Write("Blobs/empty.bin", "");
  eng::LogCapture cap;
  EXPECT_FALSE(eng::Resources::Load<Blob>("Blobs/empty"));
  EXPECT_TRUE(cap.Contains("Resources: Blobs/empty: empty blob"));
}

TEST_F(ResourcesTest, MissingAndUnsafePathsGiveNull) {
  eng::LogCapture cap;
  EXPECT_FALSE(eng::Resources::Load<StageAsset>("_StageDatas/StageData07_N"));
  EXPECT_TRUE(cap.Contains("no StageAsset at \"_StageDatas/StageData07_N\""));
  EXPECT_FALSE(eng::Resources::Load<StageAsset>(""));

  // Something outside the folder that a climbing path would reach.
  Write("../outside.json", R"({"$type":"StageAsset"})");
  // In turn: a climb, an absolute path, an empty segment, a dot segment, a backslash, a trailing
  // slash and a drive letter. Each must fail the path check and also the load itself.
  for (const char* p : {"../outside", "/etc/passwd", "a//b", "a/./b", "a\\b", "a/", "C:/x"}) {
    EXPECT_FALSE(eng::Resources::IsValidPath(p)) << p;
    EXPECT_FALSE(eng::Resources::Load<StageAsset>(p)) << p;
  }
  // Spaces, parentheses and a plus sign are legal in names, so the check must not refuse them.
  for (const char* p :
       {"AssetSet/drop_item_asset_set(qvn)", "Quorvane (320k+cover)/st01", "Effect/BonusTips/eff_ExtendTips"})
    EXPECT_TRUE(eng::Resources::IsValidPath(p)) << p;

  // A type local to this test, for which no loader can have been registered.
  struct Unregistered {};
  EXPECT_FALSE(eng::Resources::Load<Unregistered>("AssetSet/x"));
  EXPECT_TRUE(cap.Contains("no loader for"));
}

TEST_F(ResourcesTest, ReferencesLoadLazilyAndWriteAsPaths) {
  Write("St/one.json", R"({"$type":"StageAsset","id":1,"next":"St/two"})");
  Write("St/two.json", R"({"$type":"StageAsset","id":2,"next":null})");
  auto one = eng::Resources::Load<StageAsset>("St/one");
  ASSERT_TRUE(one);
  EXPECT_FALSE(eng::Resources::IsCached("St/two"));  // not until asked
  // The first Get loads the target and puts it in the shared cache, so the plain Load below
  // returns the same object.
  auto two = one->next.Get();
  ASSERT_TRUE(two);
  EXPECT_EQ(two->id, 2);
  EXPECT_EQ(eng::Resources::Load<StageAsset>("St/two"), two);
  EXPECT_TRUE(two->next.Empty());
  EXPECT_FALSE(two->next.Get());

  eng::Json j = eng::WriteFields(*one);
  // A reference is written as its path, not as the contents of what it points to; an empty one is
  // written as null.
  EXPECT_EQ(j["next"], "St/two");
  EXPECT_TRUE(eng::WriteFields(*two)["next"].is_null());

  // A reference to nothing is tried once and stays null.
  StageAsset lost;
  lost.next = eng::ResourceRef<StageAsset>("St/none");
  eng::LogCapture cap;
  EXPECT_FALSE(lost.next.Get());
  EXPECT_FALSE(lost.next.Get());
  // The second Get must neither search again nor log again, so the two calls leave one warning.
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);
}

TEST_F(ResourcesTest, UnloadUnusedDropsWhatNobodyHoldsIncludingWhatOnlyTheyHeld) {
  Write("a.json", R"({"$type":"StageAsset","id":1})");
  Write("b.json", R"({"$type":"StageAsset","id":2,"next":"c"})");
  Write("c.json", R"({"$type":"StageAsset","id":3})");
  Write("d.json", R"({"$type":"SoundAsset","volume":0.5})");
  auto a = eng::Resources::Load<StageAsset>("a");
  // The returned pointer is a temporary that dies with this statement. After it the cache alone
  // holds b, while b's resolved reference goes on holding c.
  eng::Resources::Load<StageAsset>("b")->next.Get();  // b holds c; nobody holds b
  // A weak pointer watches c without keeping it alive; a shared one here would change the result
  // below.
  std::weak_ptr<StageAsset> c = eng::Resources::Load<StageAsset>("c");
  auto d = eng::Resources::LoadAny("d");
  ASSERT_TRUE(a && !c.expired() && d);
  EXPECT_EQ(eng::Resources::CachedCount(), 4u);

  // Both b and c must go in one call, although c is still held by b until b itself has been
  // dropped. The entries a and d stay because the test holds them.
  EXPECT_EQ(eng::Resources::UnloadUnusedNow(), 2);
  EXPECT_TRUE(eng::Resources::IsCached("a"));
  EXPECT_FALSE(eng::Resources::IsCached("b"));
  EXPECT_FALSE(eng::Resources::IsCached("c"));
  EXPECT_TRUE(c.expired());
  EXPECT_TRUE(eng::Resources::IsCached("d"));  // held through the untyped handle
  EXPECT_EQ(eng::Resources::Load<StageAsset>("a"), a);

  a.reset();
  // Releases the untyped handle, which counted as a holder of d just as a does for its own
  // resource.
  d = {};
  EXPECT_EQ(eng::Resources::UnloadUnusedNow(), 2);
  EXPECT_EQ(eng::Resources::CachedCount(), 0u);
}

TEST_F(ResourcesTest, UntypedLoadPicksTheLoaderByTypeOrExtension) {
  Write("x/sound.json", R"({"$type":"SoundAsset","volume":0.25})");
  Write("x/data.bin", "12345");
  Write("x/odd.json", R"({"$type":"Nonesuch"})");
  auto sound = eng::Resources::LoadAny("x/sound");
  ASSERT_TRUE(sound.Is<SoundAsset>());
  EXPECT_EQ(sound.As<SoundAsset>()->volume, 0.25f);
  // Asking the handle for a type it does not hold gives null, not a reinterpreted pointer.
  EXPECT_FALSE(sound.As<StageAsset>());
  EXPECT_EQ(eng::Resources::Load<SoundAsset>("x/sound"), sound.As<SoundAsset>());

  auto blob = eng::Resources::LoadAny("x/data");
  ASSERT_TRUE(blob.Is<Blob>());
  EXPECT_EQ(blob.As<Blob>()->name, "data");
  EXPECT_EQ(blob.As<Blob>()->size, 5u);

  Write("Config/build_info_temp.txt", "build 7\n");
  // The fixture registers no loader for text files; this type is expected to be available without
  // one.
  auto text = eng::Resources::Load<eng::TextAsset>("Config/build_info_temp");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "build 7\n");

  eng::LogCapture cap;
  EXPECT_FALSE(eng::Resources::LoadAny("x/odd"));
  EXPECT_TRUE(cap.Contains("no loader for \"$type\" Nonesuch"));
}

TEST_F(ResourcesTest, LoadAllTakesEveryResourceOfTheTypeInAFolderTree) {
  Write("Sounds/b.json", R"({"$type":"SoundAsset","volume":0.2})");
  Write("Sounds/a.json", R"({"$type":"SoundAsset","volume":0.1})");
  Write("Sounds/deeper/c.json", R"({"$type":"SoundAsset","volume":0.3})");
  Write("Sounds/stage.json", R"({"$type":"StageAsset","id":1})");  // another type: passed over
  Write("Sounds/broken.json", "{not json");
  Write("Sounds/notes.txt", "text");
  Write("Elsewhere/d.json", R"({"$type":"SoundAsset","volume":0.4})");
  // Captures from warnings up, so the empty log below shows that other types, broken JSON and text
  // files are passed over silently.
  eng::LogCapture log(eng::LogLevel::Warning);
  auto all = eng::Resources::LoadAll<SoundAsset>("Sounds");
  // Two from the folder and one from deeper/. The sound under Elsewhere is outside the tree, and
  // the order is by path although b was written before a.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FLOAT_EQ(all[0]->volume, 0.1f);  // path order: a, b, deeper/c
  EXPECT_FLOAT_EQ(all[2]->volume, 0.3f);
  EXPECT_EQ(all[0], eng::Resources::Load<SoundAsset>("Sounds/a"));  // cached as by Load
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_TRUE(eng::Resources::LoadAll<SoundAsset>("Missing").empty());
  EXPECT_TRUE(eng::Resources::LoadAll<SoundAsset>("../Sounds").empty());
}

TEST_F(ResourcesTest, LoadFromBytesUsesTheLoaderOfTheExtensionAndCachesNothing) {
  const std::string json = R"({"$type":"SoundAsset","volume":0.7})";
  auto sound = eng::Resources::LoadFromBytes<SoundAsset>("Packed/voice", ".json",
                                                         std::vector<std::uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(sound);
  EXPECT_FLOAT_EQ(sound->volume, 0.7f);
  EXPECT_FALSE(eng::Resources::IsCached("Packed/voice"));
  // The extension may be given with or without its leading dot.
  auto blob = eng::Resources::LoadFromBytes<Blob>("Packed/data", "bin", {1, 2, 3});
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->name, "data");
  EXPECT_EQ(blob->size, 3u);
  eng::LogCapture log;
  EXPECT_FALSE(eng::Resources::LoadFromBytes<Blob>("Packed/data", ".png", {1}));
  EXPECT_FALSE(eng::Resources::LoadFromBytes<SoundAsset>("Packed/v", ".json", {'{'}));
  EXPECT_FALSE(eng::Resources::LoadFromBytes<StageAsset>("Packed/v", ".json",
                                                         std::vector<std::uint8_t>(json.begin(), json.end())));
  // One message for each refusal above: an extension that is not Blob's, JSON cut off after the
  // brace, and a SoundAsset asked for as a StageAsset. The sum leaves open which level each one
  // uses.
  EXPECT_EQ(log.Count(eng::LogLevel::Error) + log.Count(eng::LogLevel::Warning), 3);
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentUnlessSet) {
  fs::path envRoot = root_ / "env_assets";
  ::setenv("QV_ASSETS", envRoot.c_str(), 1);
  // An empty path means no explicit root, so the folder is looked up again, this time from the
  // environment variable.
  eng::Resources::SetRoot({});
  EXPECT_EQ(eng::Resources::Root(), envRoot);
  ::unsetenv("QV_ASSETS");
  eng::Resources::SetRoot({});
  // Without either, the program's folder or the source tree: a folder named assets.
  EXPECT_EQ(eng::Resources::Root().filename(), "assets");
  eng::Resources::SetRoot(root_);
  EXPECT_EQ(eng::Resources::Root(), root_);
}

// ---- asynchronous loads ------------------------------------------------------

class ResourcesAsyncTest : public ResourcesTest {
 protected:
  // Built with the fixture, before SetUp, and destroyed after TearDown, so the cache is cleared
  // while the engine scope still exists.
  eng::EngineTestScope engine_;
  void SetUp() override {
    // Has to come first: Write needs the root folder that the base fixture chooses.
    ResourcesTest::SetUp();
    Write("St/one.json", R"({"$type":"StageAsset","id":1})");
    Write("B/blob.bin", "abc");
  }
  // Headless frames take no time, so let the workers finish their reads
  // before moving on a frame.
  void ReadsThenFrame() {
    // Order matters: reads that finish here are completed by the frame that follows, so one frame
    // is enough however slow the disk is.
    eng::ThreadPool::Shared().WaitIdle();
    engine_.Frame();
  }
};

TEST_F(ResourcesAsyncTest, CompletesOnALaterFrameAndSharesOneLoadPerPath) {
  auto first = eng::Resources::LoadAsync<StageAsset>("St/one");
  auto second = eng::Resources::LoadAsync<StageAsset>("St/one");
  auto blob1 = eng::Resources::LoadAsync<Blob>("B/blob");
  auto blob2 = eng::Resources::LoadAsync<Blob>("B/blob");
  eng::ThreadPool::Shared().WaitIdle();
  EXPECT_FALSE(first->IsDone());  // even with the read finished, not within the frame it was asked in
  EXPECT_FALSE(eng::Resources::IsCached("St/one"));
  std::vector<int> order;
  // Added before the frame that completes the loads. The two requests are expected to call back in
  // the order they were made.
  first->Completed.Add([&] { order.push_back(1); });
  second->Completed.Add([&] { order.push_back(2); });

  engine_.Frame();
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(second->IsDone());
  EXPECT_TRUE(blob2->IsDone());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  ASSERT_TRUE(first->Get());
  EXPECT_EQ(first->Get()->id, 1);
  EXPECT_EQ(first->Get(), second->Get());
  EXPECT_EQ(eng::Resources::Load<StageAsset>("St/one"), first->Get());
  EXPECT_EQ(blob1->Get(), blob2->Get());
  // Two requests for one blob must build it once; SetUp reset the counter to zero.
  EXPECT_EQ(g_blobLoads, 1);
  EXPECT_EQ(first->Progress(), 1.0f);

  // A cached path answers in the next frame with the cached object.
  auto cached = eng::Resources::LoadAsync<StageAsset>("St/one");
  EXPECT_FALSE(cached->IsDone());
  engine_.Frame();
  EXPECT_TRUE(cached->IsDone());
  EXPECT_EQ(cached->Get(), first->Get());
}

TEST_F(ResourcesAsyncTest, RoutinesResumeInTheFrameTheLoadCompletes) {
  std::shared_ptr<StageAsset> got;
  std::uint64_t askedFrame = 0, resumedFrame = 0;
  // The lambda is a temporary that is gone when the routine resumes, so captures would dangle. The
  // references are passed as parameters instead, and they name locals that outlive the routine's
  // resume.
  eng::Routines::Start(
      [](std::shared_ptr<StageAsset>& out, std::uint64_t& asked, std::uint64_t& resumed) -> eng::Routine {
        asked = eng::Time::FrameCount();
        auto req = eng::Resources::LoadAsync<StageAsset>("St/one");
        co_await req;
        resumed = eng::Time::FrameCount();
        out = req->Get();
      }(got, askedFrame, resumedFrame));
  ReadsThenFrame();
  ASSERT_TRUE(got);
  EXPECT_GT(resumedFrame, askedFrame);
  EXPECT_EQ(got->id, 1);
}

TEST_F(ResourcesAsyncTest, FailuresAndWrongTypesFinishEmpty) {
  Write("St/broken.json", R"({"$type":"StageAsset","waves":[{"frame":"x"}]})");
  eng::LogCapture cap;
  auto broken = eng::Resources::LoadAsync<StageAsset>("St/broken");
  auto missing = eng::Resources::LoadAsync<StageAsset>("St/none");
  // The file itself is good, so this request fails by its type alone, and the object read for it
  // must not enter the cache either.
  auto wrong = eng::Resources::LoadAsync<SoundAsset>("St/one");
  auto bad = eng::Resources::LoadAsync<StageAsset>("../St/one");
  ReadsThenFrame();
  EXPECT_TRUE(broken->IsDone() && missing->IsDone() && wrong->IsDone() && bad->IsDone());
  EXPECT_FALSE(broken->Get());
  EXPECT_FALSE(missing->Get());
  EXPECT_FALSE(wrong->Get());
  EXPECT_FALSE(bad->Get());
  EXPECT_TRUE(cap.Contains("Resources: St/broken: waves[0].frame: expected integer, got string"));
  EXPECT_TRUE(cap.Contains("\"St/one\" is a StageAsset, not a SoundAsset"));
  EXPECT_EQ(eng::Resources::CachedCount(), 0u);

  // Whatever the worker meets, the load completes empty with one line.
  Write("St/huge.json", R"({"$type":"StageAsset","waves":[{"speed":1e500}]})");
  Write("T/throws.thr", "x");
  // The first path fails inside the JSON library with a number overflow, the second with a thrown
  // int that a handler for std::exception would miss.
  for (const char* path : {"St/huge", "T/throws"}) {
    eng::LogCapture one;
    auto req = eng::Resources::LoadAnyAsync(path);
    ReadsThenFrame();
    ASSERT_TRUE(req->IsDone()) << path;  // never done: Clear would then wait for ever
    EXPECT_FALSE(req->Resource()) << path;
    EXPECT_EQ(one.Count(eng::LogLevel::Error), 1) << path;
    EXPECT_TRUE(one.Contains(std::string("Resources: ") + path + ": ")) << path;
  }

  // Once cached, asking for it as another type still gives nothing.
  auto stage = eng::Resources::Load<StageAsset>("St/one");
  // The answer comes from the cache this time, so no read is needed and a plain frame is enough.
  auto wrongCached = eng::Resources::LoadAsync<SoundAsset>("St/one");
  engine_.Frame();
  EXPECT_TRUE(wrongCached->IsDone());
  EXPECT_FALSE(wrongCached->Get());
}

TEST_F(ResourcesAsyncTest, MainThreadLoadersBuildOnTheMainThread) {
  Write("D/thing.dev", "x");
  auto req = eng::Resources::LoadAsync<DeviceThing>("D/thing");
  ReadsThenFrame();
  ASSERT_TRUE(req->Get());
  // The read itself may happen on a worker; what counts is that the loader function ran on this
  // thread.
  EXPECT_EQ(req->Get()->builtOn, std::this_thread::get_id());
}

TEST_F(ResourcesAsyncTest, SyncLoadDuringAnAsyncLoadKeepsOneObject) {
  auto req = eng::Resources::LoadAsync<StageAsset>("St/one");
  // Fills the cache while the asynchronous request is still open. The request must then hand out
  // this object, not a second copy built from its own read.
  auto now = eng::Resources::Load<StageAsset>("St/one");
  ASSERT_TRUE(now);
  ReadsThenFrame();
  EXPECT_EQ(req->Get(), now);
}

TEST_F(ResourcesAsyncTest, UnloadUnusedCompletesOnTheNextFrame) {
  auto held = eng::Resources::Load<Blob>("B/blob");
  // The result is dropped at once, which leaves this entry with no holder outside the cache.
  eng::Resources::Load<StageAsset>("St/one");
  auto op = eng::Resources::UnloadUnused();
  EXPECT_FALSE(op->IsDone());
  // Asking does not drop anything yet: both entries remain until the next frame.
  EXPECT_EQ(eng::Resources::CachedCount(), 2u);
  engine_.Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(eng::Resources::CachedCount(), 1u);
  EXPECT_TRUE(eng::Resources::IsCached("B/blob"));
}

TEST_F(ResourcesAsyncTest, ClearFinishesLoadsUnderWayEmpty) {
  auto req = eng::Resources::LoadAsync<StageAsset>("St/one");
  // Finishes the open request before it returns, with no frame needed.
  eng::Resources::Clear();
  EXPECT_TRUE(req->IsDone());
  EXPECT_FALSE(req->Get());
  // Gives a late read several frames in which to appear; it must not bring the entry back after
  // the clear.
  engine_.Frames(3);
  EXPECT_FALSE(eng::Resources::IsCached("St/one"));
}

// The engine stops its pool at shutdown, dropping the reads not yet started;
// the cache's clear after it must still return, with the load finished empty.
TEST_F(ResourcesAsyncTest, ClearReturnsWhenThePoolDroppedALoadBeforeItsRead) {
  eng::ThreadPool& pool = eng::ThreadPool::Shared();
  std::atomic<bool> release{false};
  // One blocking task per worker keeps the pool fully busy, so the read asked for next stays in
  // the queue.
  for (int i = 0; i < pool.WorkerCount(); ++i)
    pool.Submit([&release] {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  auto req = eng::Resources::LoadAsync<StageAsset>("St/one");  // queued behind the busy workers
  // Must be running before Stop is called: Stop waits for the busy workers, and they wait for this
  // flag, so without this thread neither would end.
  std::thread releaser([&release] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    release = true;
  });
  pool.Stop();  // drops the queued read at once, then waits for the busy workers
  releaser.join();
  std::atomic<bool> cleared{false};
  // Clear runs on its own thread so that a hang can be noticed. The loop below allows 1000 waits
  // of 10 ms, about ten seconds.
  std::thread clearer([&cleared] {
    eng::Resources::Clear();
    cleared = true;
  });
  for (int i = 0; i < 1000 && !cleared; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!cleared) {
    ADD_FAILURE() << "Resources::Clear still waits for a read the pool dropped";
    // A stuck thread cannot be joined, and destroying it unjoined would call std::terminate, so
    // the process exits at once after recording the failure.
    std::_Exit(1);
  }
  clearer.join();
  EXPECT_TRUE(req->IsDone());
  EXPECT_FALSE(req->Get());
}

// A headless run that waits for the pool each frame sees a load land on the
// same frame however long the read takes, so N frames are always the same run.
TEST_F(ResourcesAsyncTest, WithTheHeadlessWaitASlowReadLandsOnTheSameFrameAsAFastOne) {
  struct SlowBlob {};
  // Static so that the loader, a lambda without captures, can read it.
  static std::atomic<int> readMillis{0};
  eng::Resources::RegisterLoader<SlowBlob>("SlowBlob", {".slow"}, [](const eng::ResourceSource&, std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(readMillis.load()));
    return std::make_shared<SlowBlob>();
  });
  eng::Engine::SetHeadlessWaitsForWork(true);
  std::vector<int> framesToLand;
  for (int millis : {0, 40}) {
    readMillis = millis;
    Write("S/read" + std::to_string(millis) + ".slow", "abc");
    auto req = eng::Resources::LoadAsync<SlowBlob>("S/read" + std::to_string(millis));
    int frames = 0;
    // The limit turns a load that does not finish into a failed test, not an endless one.
    while (!req->IsDone() && frames < 10000) {
      engine_.Frame();
      ++frames;
    }
    EXPECT_TRUE(req->Get()) << millis;
    framesToLand.push_back(frames);
  }
  // The setting is shared by the whole program, so it is put back for the tests that follow.
  eng::Engine::SetHeadlessWaitsForWork(false);
  // Both loads must land in the first frame after their request, whatever the delay was.
  EXPECT_EQ(framesToLand, (std::vector<int>{1, 1}));
}

}  // namespace
