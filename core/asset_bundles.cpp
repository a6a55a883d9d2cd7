/*
 * Reads zip bundles from disk on the thread pool and hands the results back on the main thread,
 * where assets are looked up and built. A load starts from bundle names: these are widened by the
 * dependency table, turned into paths, read by a coroutine and stored by name. The table comes
 * from the manifest bundle, so LoadDependencyTable has to finish before a load with dependencies
 * can find any; InitRoutine keeps that order. The build info is separate: it is parsed when the
 * manager starts and only answers which bundle an asset belongs to, loaded or not.
 */
#include "core/asset_bundles.h"

#include <algorithm>
#include <atomic>
#include <fstream>

#include "core/common_util.h"
#include "core/game_system.h"
#include "core/zip_codec.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/thread_pool.h"

namespace qv {

namespace {

std::string_view LastElement(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- AssetBundle ----

std::shared_ptr<AssetBundle> AssetBundle::FromZip(std::string name, const std::vector<std::uint8_t>& bytes,
                                                  std::string& error) {
  // The whole archive is unpacked here, so later lookups touch memory only. One bad entry refuses
  // the whole bundle.
  std::optional<std::string> message;
  auto entries = ZipCodec::UnzipEntries(bytes, kMaxEntries, kMaxBytes, message);
  if (!entries) {
    error = message.value_or("not a zip archive");
    return nullptr;
  }
  auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle);
  bundle->name_ = std::move(name);
  for (auto& e : *entries) {
    // Entries become resource paths: nothing may climb out or be absolute.
    if (!eng::Resources::IsValidPath(e.name)) {
      error = fmt::format("entry \"{0}\" is not a resource path", e.name);
      return nullptr;
    }
    // Lookups stop at the first match, so a second entry of the same name could never be reached.
    // The check scans the entries read so far, a cost that kMaxEntries bounds.
    if (bundle->Contains(e.name)) {
      error = fmt::format("entry \"{0}\" is there twice", e.name);
      return nullptr;
    }
    bundle->entries_.emplace_back(std::move(e.name), std::move(e.data));
  }
  return bundle;
}

std::vector<std::string> AssetBundle::EntryNames() const {
  std::vector<std::string> names;
  for (const auto& [n, d] : entries_) names.push_back(n);
  return names;
}

bool AssetBundle::Contains(std::string_view entryName) const { return Entry(entryName) != nullptr; }

// The pointer leads into entries_, which only FromZip fills, so it holds for as long as the bundle
// lives. Callers must keep the shared_ptr while they use the bytes.
const std::vector<std::uint8_t>* AssetBundle::Entry(std::string_view entryName) const {
  for (const auto& [n, d] : entries_)
    if (n == entryName) return &d;
  return nullptr;
}

// The first entry in archive order that fits one of the three forms wins: with
// "UI/Atlas/common.json" before "UI/Atlas/common.png", "common" gives the JSON entry. A name
// containing "/" can only match a whole entry name, so the full path is the way to pick one of
// several files with the same name.
eng::AnyResource AssetBundle::LoadAssetErased(std::string_view assetName, std::type_index type) {
  if (assetName.empty()) return {};
  const std::string* entryName = nullptr;
  const std::vector<std::uint8_t>* data = nullptr;
  // By entry name, file name, or file name without its extension.
  for (const auto& [n, d] : entries_)
    if (n == assetName || LastElement(n) == assetName || AssetPaths::WithoutExtension(LastElement(n)) == assetName) {
      entryName = &n;
      data = &d;
      break;
    }
  if (!entryName) return {};
  // The cache is keyed by the full entry name, so "common.png" and "UI/Atlas/common.png" share one
  // object when they find the same entry. The type of the first successful load sticks: a request
  // for another type gets an empty result, not a second object.
  if (auto it = loaded_.find(*entryName); it != loaded_.end())
    return it->second.type == type ? it->second : eng::AnyResource{};
  const std::string file(LastElement(*entryName));
  const auto dot = file.rfind('.');
  // The extension keeps its dot, while the path below loses it: "UI/Atlas/common.json" is loaded
  // as path "UI/Atlas/common" with ".json".
  const std::string ext = dot == std::string::npos ? std::string() : file.substr(dot);
  const std::string path = AssetPaths::WithoutExtension(*entryName);
  eng::AnyResource res = eng::Resources::LoadFromBytesAs(path, ext, *data, type);
  // Only successes are kept, so a failed load is tried afresh on the next request.
  if (res) loaded_.emplace(*entryName, res);
  return res;
}

// ---- AssetBundleManifest ----

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view jsonText, std::string& error) {
  eng::Json doc;
  try {
    doc = eng::ParseJson(jsonText);
  } catch (const eng::FieldError& e) {
    error = e.what();
    return nullptr;
  }
  // The shape is checked before any indexing. A missing list or a bundle without a name refuses
  // the whole manifest, whereas missing dependencies or non-string items in them are tolerated.
  if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array()) {
    error = "no \"bundles\" list";
    return nullptr;
  }
  auto m = std::make_shared<AssetBundleManifest>();
  for (const auto& b : doc["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
      error = "a bundle without a name";
      return nullptr;
    }
    const std::string name = b["name"].get<std::string>();
    std::vector<std::string> deps;
    if (b.contains("dependencies") && b["dependencies"].is_array())
      for (const auto& d : b["dependencies"])
        if (d.is_string()) deps.push_back(d.get<std::string>());
    // Should a name come twice, names_ lists it twice but emplace keeps the dependencies of the
    // first.
    m->names_.push_back(name);
    m->dependencies_.emplace(name, std::move(deps));
  }
  return m;
}

// The list is returned as the manifest states it; nothing is followed further here.
// CollectDependencies does the walking.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  auto it = dependencies_.find(bundle);
  return it == dependencies_.end() ? std::vector<std::string>{} : it->second;
}

// ---- AssetPaths ----

std::string AssetPaths::GetStreamingRoot() {
  // The streaming folder is a sibling of the resource root: "game/Resources" gives
  // "game/StreamingAssets/" in the default case.
  const std::string dataFolder = eng::Resources::Root().parent_path().generic_string();
  switch (GameSystem::PlatformFromId(eng::Application::PlatformId())) {
    case PlatformType::iOS: return dataFolder + "/Raw/";
    // "!/" separates an archive from the path inside it, the form that "jar:" addresses use.
    case PlatformType::Android: return dataFolder + "!/assets/";
    default: return dataFolder + "/StreamingAssets/";
  }
}

std::string AssetPaths::GetBundleRoot() { return GetStreamingRoot() + "AssetBundles/"; }

std::string AssetPaths::GetManifestBundleName() {
  // The trailing slashes must go first, since the last element of a path ending in "/" is empty.
  std::string root = GetBundleRoot();
  while (!root.empty() && root.back() == '/') root.pop_back();
  return std::string(LastElement(root));
}

std::string AssetPaths::ToFileUrl(const std::string& path) {
  if (GameSystem::PlatformFromId(eng::Application::PlatformId()) == PlatformType::Android) return "jar:file://" + path;
  return "file://" + path;
}

std::optional<std::string> AssetPaths::FromFileUrl(std::string_view url) {
  // A url shorter than the prefix is no problem: substr cuts to what is there and the comparison
  // fails.
  for (std::string_view prefix : {"jar:file://", "file://"})
    if (url.substr(0, prefix.size()) == prefix) return std::string(url.substr(prefix.size()));
  return std::nullopt;
}

bool AssetPaths::HasExtension(std::string_view path) {
  // Only the last element counts, so "v1.2/readme" has no extension. A closing dot as in "name."
  // is not one either, but ".txt" is.
  const std::string_view last = LastElement(path);
  const auto dot = last.rfind('.');
  return dot != std::string_view::npos && dot + 1 < last.size();
}

std::string AssetPaths::WithoutExtension(std::string_view path) {
  if (!HasExtension(path)) return std::string(path);
  // Searching the whole path finds the right dot, because HasExtension has just shown that the
  // last element holds one.
  return std::string(path.substr(0, path.rfind('.')));
}

// ---- BuildInfoParser ----

std::optional<std::vector<BuildInfoEntry>> BuildInfoParser::LoadFromResources() {
  // A cached text counts even when there is no file on disk.
  if (!eng::Resources::IsCached(AssetPaths::kBuildInfoPath) &&
      !std::filesystem::exists(eng::Resources::Root() / (std::string(AssetPaths::kBuildInfoPath) + ".txt")))
    return std::nullopt;  // optional: no line when it is absent
  auto text = eng::Resources::Load<eng::TextAsset>(AssetPaths::kBuildInfoPath);
  if (!text) return std::nullopt;
  return Parse(text->text);
}

std::optional<std::vector<BuildInfoEntry>> BuildInfoParser::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<BuildInfoEntry> out;
  std::size_t start = 0;
  // With "<=" a text ending in a newline gets one more pass over an empty line, which is skipped.
  // The last line sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = CommonUtil::Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string_view> pieces;
    std::size_t p = 0;
    while (p <= line.size()) {
      std::size_t bar = line.find('|', p);
      if (bar == std::string_view::npos) bar = line.size();
      // Empty pieces are dropped, so "a||b" reads the same as "a|b". Pieces after the second are
      // ignored.
      if (bar > p) pieces.push_back(line.substr(p, bar - p));
      p = bar + 1;
    }
    if (pieces.size() < 2) continue;
    const std::string_view asset = CommonUtil::Trim(pieces[0]), bundle = CommonUtil::Trim(pieces[1]);
    // A line without both names places nothing.
    if (asset.empty() || bundle.empty()) continue;
    out.push_back(BuildInfoEntry{std::string(asset), std::string(bundle)});
  }
  return out;
}

// ---- AssetBundleManager ----

void AssetBundleManager::OnInit() {
  eng::DontDestroyOnLoad(GetGameObject());
  GetGameObject()->SetHiddenInHierarchy(true);
  RegisterBuildInfo();
}

void AssetBundleManager::RegisterBuildInfo() {
  auto entries = BuildInfoParser::LoadFromResources();
  if (!entries) return;
  for (auto& e : *entries) {
    // buildInfo_ only grows, so the stored indices stay valid. A second call adds its lines behind
    // the earlier ones, and an asset already placed keeps its first bundle.
    buildInfo_.push_back(e);
    // The first line for an asset places it.
    buildInfoByAsset_.emplace(e.assetName, buildInfo_.size() - 1);
  }
}

bool AssetBundleManager::TryGetBundleOfAsset(std::string_view assetPath, std::string& bundleName) const {
  // Cleared up front, so the caller sees an empty name whenever the answer is false.
  bundleName.clear();
  if (assetPath.empty()) return false;
  if (AssetPaths::HasExtension(assetPath)) {
    auto it = buildInfoByAsset_.find(assetPath);
    if (it == buildInfoByAsset_.end()) return false;
    bundleName = buildInfo_[it->second].bundleName;
    return true;
  }
  // Without an extension the map cannot help and the lines are scanned: "UI/Atlas/common" matches
  // the line for "UI/Atlas/common.json".
  for (const auto& e : buildInfo_)
    if (AssetPaths::WithoutExtension(e.assetName) == assetPath) {
      bundleName = e.bundleName;
      return true;
    }
  return false;
}

std::shared_ptr<AssetBundle> AssetBundleManager::GetLoadedBundle(std::string_view name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second;
}

const std::vector<std::string>* AssetBundleManager::GetAllBundleNames() const {
  return allBundles_ ? &*allBundles_ : nullptr;
}

const std::vector<std::string>* AssetBundleManager::GetDependencies(std::string_view name) const {
  auto it = dependencies_.find(name);
  return it == dependencies_.end() ? nullptr : &it->second;
}

// The result is also the key in a BundleMap, so LoadBundles and LoadManifest must use this same
// form to find what they asked for.
std::string AssetBundleManager::GetBundlePath(const std::string& name) {
  std::string root = AssetPaths::GetBundleRoot();
  if (root.empty() || root.back() != '/') root += '/';
  return root + name;
}

namespace {

// One bundle file read and opened on the thread pool.
struct BundleRead {
  std::string path;
  std::shared_ptr<AssetBundle> bundle;
  std::string error;
  // Set last. The release store paired with the acquire load makes bundle and error visible to the
  // waiting thread, which must not read them before this is true.
  std::atomic<bool> done{false};
};

// Normally runs on a pool thread, so it touches nothing but the record it is given and never the
// manager.
void ReadBundle(BundleRead& read) {
  const auto file = AssetPaths::FromFileUrl(AssetPaths::ToFileUrl(read.path));
  std::ifstream in(file.value_or(std::string()), std::ios::binary);
  if (!file || !in) {
    read.error = "cannot be read";
    return;
  }
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  // Checked before the buffer is allocated, so an oversized file costs no memory. A negative size
  // means the position could not be read.
  if (size < 0 || static_cast<std::uint64_t>(size) > AssetBundle::kMaxBytes) {
    read.error = "is larger than a bundle may be";
    return;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    read.error = "cannot be read";
    return;
  }
  const std::string name(LastElement(read.path));
  read.bundle = AssetBundle::FromZip(name, bytes, read.error);
}

}  // namespace

// The parameters are taken by value because the coroutine outlives the call; references could
// dangle after the first wait. Files are read one after another, each submitted once the one
// before is done.
eng::Routine AssetBundleManager::LoadRoutine(std::vector<std::string> paths, std::function<void(BundleMap*)> callback) {
  if (paths.empty() || !callback) {
    if (callback) callback(nullptr);
    co_return;
  }
  BundleMap results;
  for (const auto& path : paths) {
    if (path.empty() || results.count(path)) continue;
    // Shared with the pool task, so the record survives even if this routine is destroyed while
    // the read is still running.
    auto read = std::make_shared<BundleRead>();
    read->path = path;
    const bool submitted = eng::ThreadPool::Shared().Submit([read] {
      ReadBundle(*read);
      read->done.store(true, std::memory_order_release);
    });
    // When the pool refuses the task, the file is read right here, and the wait below ends without
    // giving up a frame.
    if (!submitted) {
      ReadBundle(*read);
      read->done = true;
    }
    while (!read->done.load(std::memory_order_acquire)) co_await eng::NextFrame{};
    if (read->bundle) {
      results.emplace(path, read->bundle);
    } else if (std::filesystem::exists(path)) {
      // A missing file is an ordinary miss; a damaged one is worth a line.
      eng::Log::Warn("AssetBundleManager: bundle {0} {1}; not loaded", path, read->error);
    }
  }
  // The map is a local of this routine, so the pointer is good only during the callback. Whoever
  // needs a bundle longer copies its shared_ptr.
  callback(&results);
}

void AssetBundleManager::StartLoadRoutine(std::vector<std::string> paths, std::function<void(BundleMap*)> callback) {
  eng::Behaviour::StartRoutine(LoadRoutine(std::move(paths), std::move(callback)));
}

void AssetBundleManager::LoadManifest(std::function<void(std::shared_ptr<AssetBundleManifest>)> callback) {
  // With the manifest at hand the callback runs before this call returns; otherwise it runs from
  // the load routine. Callers must cope with both.
  if (manifest_) {
    if (callback) callback(manifest_);
    return;
  }
  const std::string path = GetBundlePath(AssetPaths::GetManifestBundleName());
  // The manager may be gone when the read ends, so the callback goes through a Ref and checks it
  // instead of capturing this.
  eng::Ref<AssetBundleManager> self(this);
  StartLoadRoutine({path}, [self, path, callback](BundleMap* results) {
    std::shared_ptr<AssetBundleManifest> found;
    if (results) {
      if (auto it = results->find(path); it != results->end())
        if (const auto* data = it->second->Entry("AssetBundleManifest")) {
          std::string error;
          found = AssetBundleManifest::Parse(
              std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), error);
          if (!found) eng::Log::Warn("AssetBundleManager: the manifest is damaged ({0})", error);
        }
    }
    // A failed read stores null, so the next call tries the file again.
    if (AssetBundleManager* m = self.Get()) m->manifest_ = found;
    if (callback) callback(found);
  });
}

void AssetBundleManager::LoadDependencyTable(Callback onDone) {
  eng::Ref<AssetBundleManager> self(this);
  LoadManifest([self, onDone](std::shared_ptr<AssetBundleManifest> manifest) {
    AssetBundleManager* m = self.Get();
    if (manifest && m) {
      for (const auto& name : manifest->GetAllAssetBundles())
        m->dependencies_.emplace(name, manifest->GetAllDependencies(name));
      m->allBundles_ = manifest->GetAllAssetBundles();
    }
    // Runs on failure too. InitRoutine tells the cases apart by whether manifest_ is set.
    if (onDone) onDone();
  });
}

// The list is both result and visited set: only names not yet in it are added and followed, so
// cycles end. With a needing b and c, and b needing d, [a] grows to [a, b, c] and then [a, b, c,
// d]. The caller puts the starting name in first, or a cycle would add it.
void AssetBundleManager::CollectDependencies(const std::string& name, std::vector<std::string>& list) const {
  const auto* deps = GetDependencies(name);
  if (!deps) return;
  std::vector<std::string> fresh;
  for (const auto& d : *deps)
    if (std::find(list.begin(), list.end(), d) == list.end() && std::find(fresh.begin(), fresh.end(), d) == fresh.end())
      fresh.push_back(d);
  if (fresh.empty()) return;
  list.insert(list.end(), fresh.begin(), fresh.end());
  for (const auto& d : fresh) CollectDependencies(d, list);
}

void AssetBundleManager::LoadBundles(std::vector<std::string> names, bool withDependencies, Callback onDone) {
  if (names.empty()) {
    if (onDone) onDone();
    return;
  }
  if (withDependencies) {
    // Each name is followed by its dependencies, without repeats: for [a, e] where both need b,
    // the result is [a, b, e].
    std::vector<std::string> all;
    for (const auto& n : names) {
      if (std::find(all.begin(), all.end(), n) == all.end()) all.push_back(n);
      std::vector<std::string> deps;
      if (!n.empty()) deps.push_back(n);
      CollectDependencies(n, deps);
      for (const auto& d : deps)
        if (std::find(all.begin(), all.end(), d) == all.end()) all.push_back(d);
    }
    names = std::move(all);
  }
  // What is loaded already is not read again. If nothing remains, onDone runs before this call
  // returns.
  std::erase_if(names, [&](const std::string& n) { return loaded_.count(n) > 0; });
  if (names.empty()) {
    if (onDone) onDone();
    return;
  }
  std::vector<std::string> paths;
  for (const auto& n : names) paths.push_back(GetBundlePath(n));
  eng::Ref<AssetBundleManager> self(this);
  // Bundles that failed are simply not in results, and onDone carries no verdict, so callers check
  // GetLoadedBundle for the ones they need.
  StartLoadRoutine(paths, [self, names, onDone](BundleMap* results) {
    if (AssetBundleManager* m = self.Get(); m && results)
      for (const auto& n : names)
        if (auto it = results->find(GetBundlePath(n)); it != results->end()) m->loaded_.emplace(n, it->second);
    if (onDone) onDone();
  });
}

eng::Routine AssetBundleManager::InitRoutine() {
  eng::Log::Info("初始化 AssetBundle 的依赖");
  // Shared, because the callbacks may outlive this routine. Every path through them has to set it,
  // including the failed manifest, or the loop below would wait forever.
  auto finished = std::make_shared<bool>(false);
  eng::Ref<AssetBundleManager> self(this);
  LoadDependencyTable([self, finished] {
    AssetBundleManager* m = self.Get();
    if (!m || !m->manifest_) {
      eng::Log::Info("AssetBundleManifest 获取失败");
      *finished = true;
      return;
    }
    eng::Log::Info("开始加载 AssetBundle, count = {0}", m->allBundles_ ? m->allBundles_->size() : 0);
    m->LoadBundles(m->allBundles_ ? *m->allBundles_ : std::vector<std::string>{}, true,
                   [finished] { *finished = true; });
  });
  while (!*finished) co_await eng::NextFrame{};
  // Counts what is really held now, so a number below the one logged at the start points to
  // bundles that did not load.
  eng::Log::Info("AssetBundle 加载完毕, count = {0}", loaded_.size());
}

}  // namespace qv
