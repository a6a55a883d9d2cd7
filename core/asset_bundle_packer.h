#pragma once
// Packs resource folders into asset bundles: one zip per bundle holding its
// files under their resource paths, in sorted order with a fixed date, so the
// same sources give the same bytes; the manifest bundle "AssetBundles" with
// the JSON entry "AssetBundleManifest"; and the build-info text that places
// each asset in its bundle.

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

struct BundleSpec {
  std::string name;
  std::vector<std::string> folders;       // resource folders, relative to the resource root
  std::vector<std::string> dependencies;  // direct ones
};

class AssetBundlePacker {
 public:
  // The plan as JSON: {"bundles": [{"name": .., "folders": [..], "dependencies": [..]}]}.
  static bool ParseSpec(const std::string& jsonText, std::vector<BundleSpec>& out, std::string& error);
  // Writes every bundle and the manifest into outDir and the build info to
  // buildInfoFile. False with the reason (nothing half-written is left
  // under the final names) for unknown or cyclic dependencies, bad names,
  // missing folders or a file claimed by two bundles.
  static bool Pack(const std::filesystem::path& resourceRoot, const std::vector<BundleSpec>& bundles,
                   const std::filesystem::path& outDir, const std::filesystem::path& buildInfoFile, std::string& error);
};

}  // namespace qv
