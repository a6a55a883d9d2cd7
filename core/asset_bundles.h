#pragma once
// Asset bundles: zip archives in StreamingAssets/AssetBundles/ beside the
// resource folder, holding resource files under their resource paths
// ("UI/Atlas/common.json"). A build-info text ("Config/build_info_temp",
// lines "asset|bundle") says which bundle holds an asset; the bundle
// "AssetBundles" holds the manifest, the JSON entry "AssetBundleManifest"
// naming every bundle with all its dependencies. Nothing in the game starts
// bundle loading, so until someone does every load reads the folder.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace qv {

// One loaded bundle: its entries by resource path with extension.
class AssetBundle {
 public:
  // Caps on what one bundle file may hold.
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;

  // Null, with the reason, for a damaged archive, one over the caps, or an
  // entry name that is no plain relative path.
  static std::shared_ptr<AssetBundle> FromZip(std::string name, const std::vector<std::uint8_t>& bytes,
                                              std::string& error);

  const std::string& Name() const { return name_; }
  // Entry names in archive order.
  std::vector<std::string> EntryNames() const;
  bool Contains(std::string_view entryName) const;
  // The entry's bytes, or null.
  const std::vector<std::uint8_t>* Entry(std::string_view entryName) const;

  // The asset named by its file name ("common.png", the last element of its
  // path, with or without the extension) or by its whole entry name, made by T's loader for
  // that extension; the same object for every load. Null when absent or
  // unreadable.
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view assetName) {
    return LoadAssetErased(assetName, typeid(T)).template As<T>();
  }
  eng::AnyResource LoadAssetErased(std::string_view assetName, std::type_index type);

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries_;
  std::map<std::string, eng::AnyResource, std::less<>> loaded_;
};

// The manifest: every bundle and its full (direct and indirect) dependency
// list, in the order the packer wrote them.
class AssetBundleManifest {
 public:
  static std::shared_ptr<AssetBundleManifest> Parse(std::string_view jsonText, std::string& error);
  const std::vector<std::string>& GetAllAssetBundles() const { return names_; }
  // Empty for a bundle it does not list.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
};

class AssetPaths {
 public:
  static constexpr const char* kBuildInfoPath = "Config/build_info_temp";

  // "StreamingAssets/" beside the resource folder (platform data folders on
  // phones), with a trailing "/".
  static std::string GetStreamingRoot();
  static std::string GetBundleRoot();
  // The bundle root folder's own name: "AssetBundles".
  static std::string GetManifestBundleName();
  static std::string ToFileUrl(const std::string& path);
  // The local file of a "file://" (or "jar:file://") address; absent for any
  // other address.
  static std::optional<std::string> FromFileUrl(std::string_view url);

  // The path without its extension: the last dot of the last path element
  // and what follows it, when something follows.
  static std::string WithoutExtension(std::string_view path);
  static bool HasExtension(std::string_view path);
};

struct BuildInfoEntry {
  std::string assetName;
  std::string bundleName;
};

class BuildInfoParser {
 public:
  // The build-info text resource parsed; absent without one.
  static std::optional<std::vector<BuildInfoEntry>> LoadFromResources();
  // Lines "asset|bundle", pieces trimmed; lines without both pieces are
  // skipped. Absent for empty text.
  static std::optional<std::vector<BuildInfoEntry>> Parse(std::string_view text);
};

class AssetBundleManager : public SceneSingleton<AssetBundleManager> {
 public:
  using BundleMap = std::map<std::string, std::shared_ptr<AssetBundle>>;
  using Callback = std::function<void()>;

  // Reads the dependency table, then loads every bundle it lists. Started by
  // whoever wants bundles, on this manager.
  eng::Routine InitRoutine();
  // Loads the named bundles (with everything they depend on when asked);
  // onDone runs when all have loaded or failed, before the call returns when
  // there is nothing to load.
  void LoadBundles(std::vector<std::string> names, bool withDependencies, Callback onDone);

  std::shared_ptr<AssetBundle> GetLoadedBundle(std::string_view name) const;
  // Null before the manifest is read.
  const std::vector<std::string>* GetAllBundleNames() const;
  const std::vector<std::string>* GetDependencies(std::string_view name) const;
  // The bundle that holds the asset, from the build info. A path with an
  // extension is looked up as it is; one without is matched against the
  // build-info names without their extensions, first in file order.
  bool TryGetBundleOfAsset(std::string_view assetPath, std::string& bundleName) const;

  // The bundle names plus the dependencies of each, depth first after each
  // batch.
  void CollectDependencies(const std::string& name, std::vector<std::string>& list) const;
  void LoadDependencyTable(Callback onDone);
  void LoadManifest(std::function<void(std::shared_ptr<AssetBundleManifest>)> callback);
  static std::string GetBundlePath(const std::string& name);

  // Loads bundle files (each path once) across frames, then the callback
  // with those that loaded, by path.
  eng::Routine LoadRoutine(std::vector<std::string> paths, std::function<void(BundleMap*)> callback);
  void StartLoadRoutine(std::vector<std::string> paths, std::function<void(BundleMap*)> callback);

  // Reads the build info again (tests write it after the manager exists).
  void RegisterBuildInfo();

 protected:
  void OnInit() override;

 private:
  std::shared_ptr<AssetBundleManifest> manifest_;
  std::optional<std::vector<std::string>> allBundles_;
  std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
  std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> loaded_;
  std::vector<BuildInfoEntry> buildInfo_;
  std::map<std::string, std::size_t, std::less<>> buildInfoByAsset_;  // index into buildInfo_
};

}  // namespace qv
