#include "engine/resources.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// One loader per (type, extension).
struct Loader {
  std::type_index type;
  std::string typeName;
  std::string extension;
  std::function<std::shared_ptr<void>(const ResourceSource&, std::string&)> load;
};

struct State {
  std::vector<Loader> loaders;
  std::map<std::type_index, std::string> typeNames;
  std::map<std::string, AnyResource, std::less<>> cache;
  std::vector<std::string> building;  // paths whose loader is running
  fs::path root;
  bool rootFound = false;
};

void RegisterBuiltIns(State& s);

State& S() {
  static State* s = [] {
    auto* state = new State;  // never destroyed: holders may outlive static teardown
    RegisterBuiltIns(*state);
    return state;
  }();
  return *s;
}

void RegisterBuiltIns(State& s) {
  s.typeNames.emplace(typeid(TextAsset), "TextAsset");
  s.loaders.push_back(Loader{typeid(TextAsset), "TextAsset", ".txt",
                             [](const ResourceSource& src, std::string&) -> std::shared_ptr<void> {
                               auto t = std::make_shared<TextAsset>();
                               t->text.assign(src.bytes.begin(), src.bytes.end());
                               return t;
                             }});
}

fs::path FindRoot() {
  if (const char* env = std::getenv("QV_ASSETS"); env && *env) return fs::path(env);
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    fs::path beside = fs::path(base) / "assets";
    SDL_free(base);
    if (fs::is_directory(beside, ec)) return beside;
  }
#ifdef QV_SOURCE_DIR
  return fs::path(QV_SOURCE_DIR) / "assets";
#else
  return fs::path("assets");
#endif
}

bool ReadFile(const fs::path& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
  return true;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Reads the file and hands it to the loader among `candidates` that fits:
// by "$type" for JSON, by extension otherwise. `wanted` is the type asked for
// (void for any). Logs and gives nothing on failure.
AnyResource Build(std::string_view path, const fs::path& file, const std::string& extension,
                  const std::vector<Loader>& candidates, std::type_index wanted) {
  ResourceSource src;
  src.path = std::string(path);
  src.file = file;
  if (!ReadFile(file, src.bytes)) {
    Log::Error("Resources: {0}: cannot read {1}", path, file.string());
    return {};
  }

  const Loader* loader = nullptr;
  Json doc;
  if (extension == ".json") {
    try {
      doc = ParseJson(std::string_view(reinterpret_cast<const char*>(src.bytes.data()), src.bytes.size()));
    } catch (const FieldError& e) {
      Log::Error("Resources: {0}: {1}", path, e.what());
      return {};
    }
    if (!doc.is_object() || !doc.contains("$type") || !doc["$type"].is_string()) {
      Log::Error("Resources: {0}: no \"$type\" naming the resource's type", path);
      return {};
    }
    std::string docType = doc["$type"].get<std::string>();
    doc.erase("$type");
    for (const Loader& l : candidates)
      if (l.extension == ".json" && l.typeName == docType) {
        loader = &l;
        break;
      }
    if (!loader) {
      if (wanted != typeid(void))
        Log::Warn("Resources: \"{0}\" is a {1}, not a {2}", path, docType, Resources::TypeName(wanted));
      else
        Log::Error("Resources: {0}: no loader for \"$type\" {1}", path, docType);
      return {};
    }
    src.json = &doc;
  } else {
    for (const Loader& l : candidates)
      if (l.extension == extension) {
        loader = &l;
        break;
      }
    if (!loader) return {};  // cannot happen: the extension came from a candidate
  }

  std::string error;
  std::shared_ptr<void> object;
  try {
    object = loader->load(src, error);
  } catch (const std::exception& e) {
    object.reset();
    error = e.what();
  }
  if (!object) {
    Log::Error("Resources: {0}: {1}", path, error.empty() ? loader->typeName + " could not be loaded" : error);
    return {};
  }
  return AnyResource{std::move(object), loader->type};
}

// Builds and caches; a path that is already being built (a resource whose
// loader asks for itself, directly or round a cycle) gives nothing.
AnyResource BuildAndCache(std::string_view path, const fs::path& file, const std::string& extension,
                          const std::vector<Loader>& candidates, std::type_index wanted) {
  State& s = S();
  std::string key(path);
  for (const auto& p : s.building)
    if (p == key) {
      Log::Error("Resources: {0}: loading it needs itself", path);
      return {};
    }
  s.building.push_back(key);
  AnyResource res = Build(path, file, extension, candidates, wanted);
  s.building.pop_back();
  if (res) s.cache.emplace(std::move(key), res);
  return res;
}

// Path checks shared by every load; false when the caller should give nothing.
bool CheckPath(std::string_view path) {
  if (path.empty()) {
    Log::Warn("Resources: Load(): empty path");
    return false;
  }
  if (!Resources::IsValidPath(path)) {
    Log::Error("Resources: \"{0}\" is not a resource path", path);
    return false;
  }
  return true;
}

}  // namespace

std::string ResourceSource::Name() const {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Resources::RegisterErased(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                               ErasedLoader load) {
  State& s = S();
  for (const auto& [t, name] : s.typeNames)
    if (name == typeName && t != type) {
      Log::Error("Resources: type name {0} is taken by another type; loader not registered", typeName);
      return;
    }
  s.typeNames.emplace(type, typeName);
  for (auto& ext : extensions) {
    if (ext.empty() || ext[0] != '.') ext = "." + ext;
    bool replaced = false;
    for (auto& l : s.loaders)
      if (l.type == type && l.extension == ext) {
        l.typeName = typeName;
        l.load = load;
        replaced = true;
      }
    if (!replaced) s.loaders.push_back(Loader{type, typeName, ext, load});
  }
}

AnyResource Resources::LoadErased(std::string_view path, std::type_index type) {
  if (!CheckPath(path)) return {};
  State& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) {
    if (it->second.type == type) return it->second;
    Log::Warn("Resources: \"{0}\" is a {1}, not a {2}", path, TypeName(it->second.type), TypeName(type));
    return {};
  }

  std::vector<Loader> candidates;  // copies: a loader may register others
  for (const auto& l : s.loaders)
    if (l.type == type) candidates.push_back(l);
  if (candidates.empty()) {
    Log::Error("Resources: no loader for {0} (asked for \"{1}\")", TypeName(type), path);
    return {};
  }
  const fs::path root = Root();
  for (const Loader& l : candidates) {
    fs::path file = root / (std::string(path) + l.extension);
    if (!IsFile(file)) continue;
    return BuildAndCache(path, file, l.extension, candidates, type);
  }
  Log::Warn("Resources: no {0} at \"{1}\"", TypeName(type), path);
  return {};
}

AnyResource Resources::LoadAny(std::string_view path) {
  if (!CheckPath(path)) return {};
  State& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;

  std::vector<Loader> all = s.loaders;
  const fs::path root = Root();
  std::vector<std::string> tried;
  for (const Loader& l : all) {
    bool seen = false;
    for (const auto& t : tried) seen = seen || t == l.extension;
    if (seen) continue;
    tried.push_back(l.extension);
    fs::path file = root / (std::string(path) + l.extension);
    if (!IsFile(file)) continue;
    return BuildAndCache(path, file, l.extension, all, typeid(void));
  }
  Log::Warn("Resources: nothing at \"{0}\"", path);
  return {};
}

bool Resources::IsCached(std::string_view path) { return S().cache.find(path) != S().cache.end(); }

std::size_t Resources::CachedCount() { return S().cache.size(); }

std::string Resources::PathOf(const void* object) {
  if (!object) return {};
  for (const auto& [path, res] : S().cache)
    if (res.object.get() == object) return path;
  return {};
}

void Resources::Unload(std::string_view path) {
  auto& cache = S().cache;
  if (auto it = cache.find(path); it != cache.end()) cache.erase(it);
}

int Resources::UnloadUnusedNow() {
  auto& cache = S().cache;
  int dropped = 0;
  // Dropping a resource may free the last holder of another; go again until
  // a pass drops nothing.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.object.use_count() == 1) {
        // Move the object out first so its destructor runs after the erase
        // and may not see a half-changed map.
        std::shared_ptr<void> last = std::move(it->second.object);
        it = cache.erase(it);
        last.reset();
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

void Resources::Clear() {
  // Swap out first: destructors of cached objects may ask the cache things.
  std::map<std::string, AnyResource, std::less<>> old;
  old.swap(S().cache);
}

fs::path Resources::Root() {
  State& s = S();
  if (!s.rootFound) {
    s.root = FindRoot();
    s.rootFound = true;
  }
  return s.root;
}

void Resources::SetRoot(fs::path root) {
  State& s = S();
  s.root = std::move(root);
  s.rootFound = !s.root.empty();
}

std::string Resources::TypeName(std::type_index type) {
  if (type == typeid(void)) return "resource";
  auto& names = S().typeNames;
  auto it = names.find(type);
  return it == names.end() ? std::string("unregistered type (") + type.name() + ")" : it->second;
}

bool Resources::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  for (char c : path)
    if (c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

}  // namespace eng
