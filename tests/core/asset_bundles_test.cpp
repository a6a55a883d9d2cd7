/*
 * Packs small asset trees into bundle archives, loads them through AssetBundleManager, and checks
 * which copy of an asset ResourceManager then serves. The packer writes the bundles, a manifest
 * and a build info text that maps assets to bundles; the manager uses that mapping to find the
 * bundle for an asset, and the plain resource folder serves when the bundle is not loaded. The
 * managers keep static state, so cases reset them, and loading finishes over several frames, so
 * cases run frames until a callback or log line arrives.
 */
#include "core/asset_bundles.h"

#include <gtest/gtest.h>

#include "core/asset_bundle_packer.h"
#include "core/resource_manager.h"
#include "core/zip_codec.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "tests/core/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using qv::AssetBundleManager;
using qv::AssetBundlePacker;
using qv::BuildInfoParser;
using qv::ResourceManager;

// A data asset whose one text tells which copy was loaded. The "$type" in the JSON has to match
// the name it is registered under, BundleNote.
struct Note {
  std::string text;
  static void Describe(eng::FieldList<Note>& f) { f.Add("text", &Note::text); }
};

// Puts older assets in the resource folder and newer ones in a separate source tree that Pack
// reads. The copies differ in what can be checked after a load: a 2x2 or 4x4 image, and the text
// of the note. Nothing is packed by SetUp, so a case can also start without bundles.
class AssetBundlesTest : public TempAssetsTest {
 protected:
  void SetUp() override {
    TempAssetsTest::SetUp();
    // A static local is initialised once per process, so the type is registered by the first SetUp
    // and not again by later ones.
    static bool registered = [] {
      eng::Resources::RegisterDataAsset<Note>("BundleNote");
      return true;
    }();
    (void)registered;
    // Without these resets, instances and bundles from an earlier case would still be in place.
    AssetBundleManager::ResetTypeForTesting();
    ResourceManager::ResetTypeForTesting();
    bundleRoot_ = base_ / "StreamingAssets" / "AssetBundles";
    source_ = base_ / "bundle_src";
    // The folder's copies ...
    WritePng("UI/Atlas/icon.png", 2, 2);
    Write("Data/note.json", R"({"$type":"BundleNote","text":"from the folder"})");
    // ... and the bundles' newer ones.
    WritePngAt(source_ / "UI/Atlas/icon.png", 4, 4);
    WriteAt(source_ / "Data/note.json", R"({"$type":"BundleNote","text":"from the bundle"})");
    WriteAt(source_ / "Data/extra.txt", "extra");
  }
  // Four bytes per pixel, each 200; the cases look at the size of the image, not its colour.
  static void WritePngAt(const fs::path& p, int w, int h) {
    fs::create_directories(p.parent_path());
    eng::Texture("t", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200)).SavePng(p.string());
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the lines after a
  // failed Pack still run.
  void Pack(const std::string& plan) {
    std::vector<qv::BundleSpec> specs;
    std::string error;
    ASSERT_TRUE(AssetBundlePacker::ParseSpec(plan, specs, error)) << error;
    ASSERT_TRUE(AssetBundlePacker::Pack(source_, specs, bundleRoot_, root_ / "Config/build_info_temp.txt", error))
        << error;
  }
  // ui is listed first and needs data, so loading ui alone shows whether dependencies are
  // followed.
  static constexpr const char* kPlan = R"({"bundles": [
      {"name": "ui", "folders": ["UI"], "dependencies": ["data"]},
      {"name": "data", "folders": ["Data"]}]})";
  // Loads and runs frames until the callback (with real time for the reads).
  void LoadAndWait(AssetBundleManager* m, std::vector<std::string> names, bool withDependencies) {
    bool done = false;
    m->LoadBundles(std::move(names), withDependencies, [&] { done = true; });
    ASSERT_TRUE(FramesUntilWorkers([&] { return done; }));
  }
  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string.
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path bundleRoot_, source_;
};

TEST_F(AssetBundlesTest, ABundleAndItsDependencyLoadAndServeLoadsBeforeTheFolder) {
  Pack(kPlan);
  AssetBundleManager* m = AssetBundleManager::GetInstance();
  EXPECT_EQ(qv::AssetPaths::GetBundleRoot(), (base_ / "StreamingAssets" / "AssetBundles").string() + "/");
  // This is also the name of the file in which the packer puts the manifest, beside the bundles.
  EXPECT_EQ(qv::AssetPaths::GetManifestBundleName(), "AssetBundles");
  bool tableRead = false;
  m->LoadDependencyTable([&] { tableRead = true; });
  ASSERT_TRUE(FramesUntilWorkers([&] { return tableRead; }));
  ASSERT_NE(m->GetAllBundleNames(), nullptr);
  // data comes out before ui although the plan lists ui first.
  EXPECT_EQ(*m->GetAllBundleNames(), (std::vector<std::string>{"data", "ui"}));
  EXPECT_EQ(*m->GetDependencies("ui"), (std::vector<std::string>{"data"}));

  // Before the bundles load, the folder serves.
  EXPECT_EQ(ResourceManager::Load<Note>("Data/note.json")->text, "from the folder");
  // Drops the note loaded from the folder, so that the next load has to look for it again.
  ResourceManager::Clear();

  // Only ui is named; data has to arrive through the dependency table read above.
  LoadAndWait(m, {"ui"}, true);
  ASSERT_TRUE(m->GetLoadedBundle("ui"));
  ASSERT_TRUE(m->GetLoadedBundle("data"));
  auto sprite = ResourceManager::Load<eng::Sprite>("UI/Atlas/icon.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetTexture()->Width(), 4);
  EXPECT_EQ(ResourceManager::Load<Note>("Data/note.json")->text, "from the bundle");
  EXPECT_EQ(ResourceManager::Load<Note>("Data/note")->text, "from the bundle");       // no extension given
  EXPECT_EQ(ResourceManager::Load<eng::TextAsset>("Data/extra.txt")->text, "extra");  // only in the bundle

  // Loaded names are not asked for again: done before the call returns.
  bool again = false;
  m->LoadBundles({"ui", "data"}, true, [&] { again = true; });
  EXPECT_TRUE(again);
}

TEST_F(AssetBundlesTest, PackingIsReproducibleAndRefusesBadPlans) {
  Pack(kPlan);
  const std::string ui = Bytes(bundleRoot_ / "ui"), manifest = Bytes(bundleRoot_ / "AssetBundles");
  const std::string info = Bytes(root_ / "Config/build_info_temp.txt");
  // One "asset|bundle" line per file, ordered by asset path and with forward slashes, whatever the
  // order of the bundles in the plan.
  EXPECT_EQ(info, "Data/extra.txt|data\nData/note.json|data\nUI/Atlas/icon.png|ui\n");
  // Packing the same source over the old output must give the same bytes, so nothing that varies
  // between runs, such as the time of packing, may get into the archives.
  Pack(kPlan);
  EXPECT_EQ(Bytes(bundleRoot_ / "ui"), ui);
  EXPECT_EQ(Bytes(bundleRoot_ / "AssetBundles"), manifest);

  struct Case {
    const char* plan;
    const char* error;
  };
  // These plans are well-formed JSON that ParseSpec accepts; it is Pack that refuses them. The
  // last one would put the files under Data in two bundles, leaving no single owner for the build
  // info to name.
  for (const Case& c :
       {Case{R"({"bundles":[{"name":"a","dependencies":["b"]},{"name":"b","dependencies":["a"]}]})",
             "depends on itself"},
        Case{R"({"bundles":[{"name":"a","dependencies":["zz"]}]})", "unknown bundle"},
        Case{R"({"bundles":[{"name":"../a"}]})", "cannot name a bundle"},
        Case{R"({"bundles":[{"name":"a","folders":["Nope"]}]})", "no folder"},
        Case{R"({"bundles":[{"name":"a","folders":["Data"]},{"name":"b","folders":["Data"]}]})", "is in bundles"}}) {
    std::vector<qv::BundleSpec> specs;
    std::string error;
    ASSERT_TRUE(AssetBundlePacker::ParseSpec(c.plan, specs, error));
    EXPECT_FALSE(AssetBundlePacker::Pack(source_, specs, bundleRoot_, root_ / "Config/x.txt", error)) << c.plan;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(AssetBundlesTest, DamagedBundlesAreLoggedAndLoadsFallBackToTheFolder) {
  // Both assets are assigned to the bundle that will fail to load, so the loads below have a
  // reason to try it before the folder.
  Write("Config/build_info_temp.txt", "Data/note.json|bad\nUI/Atlas/icon.png|bad\n");
  // Builds an archive whose entries hold one byte each. tm_year counts from 1900, so 80 is 1980,
  // the earliest year a zip entry can store; tm_mday counts from 1, so a zeroed day would not be a
  // date.
  const auto zipOf = [](std::vector<std::string> names) {
    std::vector<qv::ZipCodec::Entry> entries;
    for (auto& n : names) entries.push_back({n, {'x'}});
    std::tm date{};
    date.tm_year = 80;
    date.tm_mday = 1;
    const qv::Bytes b = qv::ZipCodec::ZipEntries(entries, 1, date);
    return std::string(b.begin(), b.end());
  };
  std::vector<std::string> many;
  // The <= makes one name too many: with a limit of 4096, i runs from 0 to 4096 and gives 4097
  // entries.
  for (std::size_t i = 0; i <= qv::AssetBundle::kMaxEntries; ++i) many.push_back("Data/n" + std::to_string(i));
  struct Case {
    std::string bytes;
    const char* why;
  };
  // One bad path is enough to refuse an archive: the second case also holds the valid
  // Data/note.json. Parent steps, absolute paths and backslashes are all turned down.
  for (const Case& c :
       {Case{"not a zip at all", "not a zip"}, Case{zipOf({"Data/note.json", "../escape.txt"}), "not a resource path"},
        Case{zipOf({"/etc/passwd"}), "not a resource path"}, Case{zipOf({"Data\\..\\x.txt"}), "not a resource path"},
        Case{zipOf(many), "more than 4096 entries"}}) {
    AssetBundleManager::ResetTypeForTesting();
    ResourceManager::ResetTypeForTesting();
    WriteAt(bundleRoot_ / "bad", c.bytes);
    eng::LogCapture log;
    AssetBundleManager* m = AssetBundleManager::GetInstance();
    // The callback has to come for a failed bundle too, or this wait would run out; failure shows
    // in GetLoadedBundle and the log.
    LoadAndWait(m, {"bad"}, false);
    EXPECT_FALSE(m->GetLoadedBundle("bad")) << c.why;
    EXPECT_TRUE(log.Contains("AssetBundleManager: bundle")) << c.why;
    EXPECT_TRUE(log.Contains(c.why)) << c.why;
    ASSERT_TRUE(ResourceManager::Load<Note>("Data/note.json"));
    EXPECT_EQ(ResourceManager::Load<Note>("Data/note.json")->text, "from the folder");
    eng::GameObject* go = m->GetGameObject();
    // The manager sits on a game object, which goes before the next round creates a new manager.
    eng::DestroyImmediate(go);
    ResourceManager::Clear();
  }
}

TEST_F(AssetBundlesTest, BuildInfoLinesAndAssetLookup) {
  // Four lines survive: names are trimmed, text after a second bar is ignored, and blank lines,
  // lines without a bar and lines without an asset name are dropped. The repeated UI/a.png is kept
  // here; choosing between duplicates is left to the lookup.
  auto entries = BuildInfoParser::Parse(
      "  UI/a.png |  ui |\n   \n\nno-bar-here\n|only\nv1.json/note.json|first\n"
      "v1.json/note.txt|second\nUI/a.png|later\r\n");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 4u);
  EXPECT_EQ((*entries)[0].assetName, "UI/a.png");
  EXPECT_EQ((*entries)[0].bundleName, "ui");
  EXPECT_FALSE(BuildInfoParser::Parse(""));

  Write("Config/build_info_temp.txt",
        "  UI/a.png |  ui |\nv1.json/note.json|first\nv1.json/note.txt|second\nUI/a.png|later\n");
  AssetBundleManager* m = AssetBundleManager::GetInstance();
  std::string bundle;
  EXPECT_TRUE(m->TryGetBundleOfAsset("UI/a.png", bundle));
  EXPECT_EQ(bundle, "ui");  // the first line for an asset
  // Without an extension: the names less their trailing extension, first in
  // file order; text like the extension earlier in the path stays.
  EXPECT_TRUE(m->TryGetBundleOfAsset("v1.json/note", bundle));
  EXPECT_EQ(bundle, "first");
  // Cutting ".json" wherever it occurs would turn v1.json/note.json into v1/note and wrongly
  // match.
  EXPECT_FALSE(m->TryGetBundleOfAsset("v1/note", bundle));
  EXPECT_FALSE(m->TryGetBundleOfAsset("UI/a.jpg", bundle));
  EXPECT_FALSE(m->TryGetBundleOfAsset("", bundle));
  // A miss empties the output, which still held "first" from the last hit.
  EXPECT_EQ(bundle, "");
}

TEST_F(AssetBundlesTest, InitRoutineWithoutAManifestEndsWithItsClosingLine) {
  AssetBundleManager* m = AssetBundleManager::GetInstance();
  eng::LogCapture log;
  // No bundles were packed, so the manifest cannot be read. The routine logs that and still
  // reaches its closing line with a count of 0, which is what the wait looks for.
  m->StartRoutine(m->InitRoutine());
  ASSERT_TRUE(FramesUntilWorkers([&] { return log.Contains("AssetBundle 加载完毕, count = 0"); }));
  EXPECT_TRUE(log.Contains("初始化 AssetBundle 的依赖"));
  EXPECT_TRUE(log.Contains("AssetBundleManifest 获取失败"));

  Pack(kPlan);
  // The second run needs a manager that has not already tried and failed to read the manifest.
  eng::DestroyImmediate(m->GetGameObject());
  AssetBundleManager::ResetTypeForTesting();
  AssetBundleManager* fresh = AssetBundleManager::GetInstance();
  log.Clear();
  fresh->StartRoutine(fresh->InitRoutine());
  ASSERT_TRUE(FramesUntilWorkers([&] { return log.Contains("AssetBundle 加载完毕, count = 2"); }));
  EXPECT_TRUE(log.Contains("开始加载 AssetBundle, count = 2"));
}

}  // namespace
