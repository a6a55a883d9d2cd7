/*
 * Packs resource folders into one zip archive per bundle, with a manifest archive and a text list
 * of which file went where. ParseSpec turns JSON into the specs that Pack takes; Pack checks
 * names, expands dependencies with Closure and assigns files to bundles. All outputs are built in
 * memory before WriteAll touches the disk, so a rejected spec or a source file that won't open
 * leaves existing outputs alone. Sorted names and a fixed entry date keep the archives independent
 * of directory order and of the time of the run. Failures found on the way return false with a
 * message in error.
 */
#include "core/asset_bundle_packer.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "core/zip_codec.h"
#include "engine/fields.h"
#include "engine/resources.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// An empty file succeeds with empty output; false means the file could not be opened.
bool ReadAll(const fs::path& p, Bytes& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Through a temporary file, so a failed run leaves the old copy whole.
bool WriteAll(const fs::path& p, const Bytes& bytes, std::string& error) {
  std::error_code ec;
  // The result is not checked, since a path without a directory part has an empty parent. If a
  // needed directory is missing, opening the temporary file fails and reports it.
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = fmt::format("cannot write {0}", tmp.string());
      return false;
    }
  }
  // The temporary file lies beside its target, so the rename stays within one file system.
  fs::rename(tmp, p, ec);
  if (ec) {
    error = fmt::format("cannot write {0}: {1}", p.string(), ec.message());
    return false;
  }
  return true;
}

// Full dependency lists, each sorted; false on a cycle or an unknown name.
bool Closure(const std::vector<BundleSpec>& bundles, std::map<std::string, std::vector<std::string>>& out,
             std::string& error) {
  std::map<std::string, const BundleSpec*> byName;
  for (const auto& b : bundles) byName[b.name] = &b;
  for (const auto& b : bundles) {
    // Each bundle gets its own walk. If a needs b and c, and both need d, the list for a is b, c,
    // d, with d once.
    std::set<std::string> seen;
    std::vector<std::string> stack(b.dependencies.begin(), b.dependencies.end());
    while (!stack.empty()) {
      std::string d = stack.back();
      stack.pop_back();
      // Reaching the starting name again means a cycle: from a, the chain a, b, a ends here. A
      // cycle that leaves out the starting bundle is stopped by seen, and is reported when the
      // walk starts from one of its members.
      if (d == b.name) {
        error = fmt::format("bundle \"{0}\" depends on itself", b.name);
        return false;
      }
      auto it = byName.find(d);
      if (it == byName.end()) {
        error = fmt::format("bundle \"{0}\" depends on unknown bundle \"{1}\"", b.name, d);
        return false;
      }
      if (!seen.insert(d).second) continue;
      for (const auto& next : it->second->dependencies) stack.push_back(next);
    }
    out[b.name] = std::vector<std::string>(seen.begin(), seen.end());
  }
  return true;
}

}  // namespace

// Entries are appended to out as they are parsed, so after a failure it may hold those read before
// the error.
bool AssetBundlePacker::ParseSpec(const std::string& jsonText, std::vector<BundleSpec>& out, std::string& error) {
  try {
    const eng::Json doc = eng::ParseJson(jsonText);
    if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array()) {
      error = "no \"bundles\" list";
      return false;
    }
    for (const auto& b : doc["bundles"]) {
      BundleSpec s;
      // A missing name throws and ends in the catch below, while folders and dependencies may be
      // absent and then stay empty.
      s.name = b.at("name").get<std::string>();
      if (b.contains("folders")) s.folders = b["folders"].get<std::vector<std::string>>();
      if (b.contains("dependencies")) s.dependencies = b["dependencies"].get<std::vector<std::string>>();
      out.push_back(std::move(s));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool AssetBundlePacker::Pack(const fs::path& resourceRoot, const std::vector<BundleSpec>& bundles,
                             const fs::path& outDir, const fs::path& buildInfoFile, std::string& error) {
  constexpr const char* kManifestBundle = "AssetBundles";
  std::set<std::string> names;
  for (const auto& b : bundles) {
    // The name becomes a file directly inside outDir, so a slash is refused, and so is the name
    // that the manifest archive takes.
    if (!eng::Resources::IsValidPath(b.name) || b.name.find('/') != std::string::npos || b.name == kManifestBundle) {
      error = fmt::format("\"{0}\" cannot name a bundle", b.name);
      return false;
    }
    if (!names.insert(b.name).second) {
      error = fmt::format("bundle \"{0}\" is listed twice", b.name);
      return false;
    }
  }
  std::map<std::string, std::vector<std::string>> deps;
  if (!Closure(bundles, deps, error)) return false;

  // Files by bundle, as resource paths with extensions, sorted.
  std::map<std::string, std::vector<std::string>> files;
  std::map<std::string, std::string> owner;
  for (const auto& b : bundles) {
    // This creates the list even when a bundle has no folders, so such a bundle still gets an
    // archive.
    auto& list = files[b.name];
    for (const auto& folder : b.folders) {
      const fs::path dir = resourceRoot / folder;
      std::error_code ec;
      if (!eng::Resources::IsValidPath(folder) || !fs::is_directory(dir, ec)) {
        error = fmt::format("bundle \"{0}\": no folder \"{1}\"", b.name, folder);
        return false;
      }
      for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string rel = fs::relative(it->path(), resourceRoot).generic_string();
        // The first bundle to reach a file owns it. Overlapping folders in the same bundle, such
        // as "ui" and "ui/icons", are accepted, and the repeated path is removed below.
        if (auto [o, fresh] = owner.emplace(rel, b.name); !fresh && o->second != b.name) {
          error = fmt::format("\"{0}\" is in bundles \"{1}\" and \"{2}\"", rel, o->second, b.name);
          return false;
        }
        list.push_back(rel);
      }
    }
    // Directory iteration has no fixed order, and unique drops only neighbouring duplicates, so
    // the sort must come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }

  std::tm date{};  // 1980-01-01 00:00, the first date a zip can hold
  date.tm_year = 80;
  date.tm_mday = 1;
  std::vector<std::pair<fs::path, Bytes>> outputs;
  std::string buildInfo;
  for (const auto& [name, list] : files) {
    std::vector<ZipCodec::Entry> entries;
    for (const auto& rel : list) {
      Bytes data;
      if (!ReadAll(resourceRoot / rel, data)) {
        error = fmt::format("cannot read {0}", rel);
        return false;
      }
      entries.push_back(ZipCodec::Entry{rel, std::move(data)});
      // One line per file, for example "ui/icon.png|menu" for a file in bundle "menu".
      buildInfo += rel + "|" + name + "\n";
    }
    outputs.emplace_back(outDir / name, ZipCodec::ZipEntries(entries, 9, date));
  }
  eng::Json manifest = {{"bundles", eng::Json::array()}};
  // These are the full lists from Closure, so a reader of the manifest need not follow
  // dependencies further.
  for (const auto& [name, list] : deps) manifest["bundles"].push_back({{"name", name}, {"dependencies", list}});
  const std::string text = manifest.dump(2) + "\n";
  outputs.emplace_back(
      outDir / kManifestBundle,
      ZipCodec::ZipEntries({ZipCodec::Entry{"AssetBundleManifest", Bytes(text.begin(), text.end())}}, 9, date));
  outputs.emplace_back(buildInfoFile, Bytes(buildInfo.begin(), buildInfo.end()));
  // Bundles go out in name order, then the manifest, then the build info. A failed write stops
  // here, with the earlier outputs already replaced.
  for (const auto& [path, bytes] : outputs)
    if (!WriteAll(path, bytes, error)) return false;
  return true;
}

}  // namespace qv
