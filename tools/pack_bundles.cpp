// Packs resource folders into asset bundles as a plan file says:
//
//   tool_pack_bundles PLAN.json RESOURCE_ROOT OUT_DIR BUILD_INFO.txt
//
// PLAN.json: {"bundles": [{"name": "ui", "folders": ["UI/Atlas"],
// "dependencies": ["common"]}, ...]}. OUT_DIR is usually
// StreamingAssets/AssetBundles beside the resource folder and BUILD_INFO.txt
// RESOURCE_ROOT/Config/build_info_temp.txt. The output is the same for the
// same sources.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/asset_bundle_packer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PLAN.json RESOURCE_ROOT OUT_DIR BUILD_INFO.txt\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pack_bundles: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<qv::BundleSpec> plan;
  std::string error;
  if (!qv::AssetBundlePacker::ParseSpec(text.str(), plan, error) ||
      !qv::AssetBundlePacker::Pack(argv[2], plan, argv[3], argv[4], error)) {
    std::fprintf(stderr, "pack_bundles: %s\n", error.c_str());
    return 1;
  }
  std::printf("pack_bundles: %zu bundles written to %s\n", plan.size(), argv[3]);
  return 0;
}
