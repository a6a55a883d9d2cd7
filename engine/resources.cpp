#include "engine/resources.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/thread_pool.h"
#include "engine/time.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// One loader per (type, extension).
struct Loader {
  std::type_index type;
  std::string typeName;
  std::string extension;
  std::function<std::shared_ptr<void>(const ResourceSource&, std::string&)> load;
  bool anyThread = false;
};

// One load from file to object, in two halves: Prepare (find, read, parse,
// pick the loader; safe on any thread) and Construct (run the loader).
struct Job {
  std::string path;
  std::type_index wanted = typeid(void);  // void: any type
  std::vector<Loader> candidates;         // copies: a loader may register others
  fs::path root;

  ResourceSource src;
  Json doc;
  const Loader* loader = nullptr;
  AnyResource result;
  bool constructed = false;
  // Set when the load failed; logged on the main thread.
  std::string failure;
  LogLevel failureLevel = LogLevel::Error;

  // Asynchronous side.
  std::atomic<bool> ready{false};
  bool cancelled = false;  // main thread only
  std::uint64_t startFrame = 0;
  std::vector<std::shared_ptr<ResourceRequestBase>> waiters;

  void Fail(LogLevel level, std::string text) {
    failureLevel = level;
    failure = std::move(text);
  }
};

struct PendingUnload {
  std::shared_ptr<AsyncOperation> op;
  std::uint64_t startFrame;
};

struct State {
  std::vector<Loader> loaders;
  std::map<std::type_index, std::string> typeNames;
  std::map<std::string, AnyResource, std::less<>> cache;
  std::vector<std::string> building;  // paths whose loader is running
  // Asynchronous loads by path, in the order they were asked for.
  std::vector<std::shared_ptr<Job>> pending;
  // Cached requests and unloads waiting for the next frame.
  std::vector<std::pair<std::shared_ptr<ResourceRequestBase>, std::uint64_t>> ready;
  std::vector<PendingUnload> unloads;
  fs::path root;
  bool rootFound = false;
};

void RegisterBuiltIns(State& s);

State& S() {
  static State* s = [] {
    auto* state = new State;  // never destroyed: holders may outlive static teardown
    RegisterBuiltIns(*state);
    FrameHooks::Add(FramePhase::EarlyUpdate, [] { Resources::Update(); });
    FrameHooks::Add(FramePhase::Shutdown, [] { Resources::Clear(); });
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
                             },
                             true});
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

std::string Names(std::type_index type, const std::map<std::type_index, std::string>& names) {
  if (type == typeid(void)) return "resource";
  auto it = names.find(type);
  return it == names.end() ? std::string("unregistered type (") + type.name() + ")" : it->second;
}

void Interpret(Job& job, const std::string& extension, const std::map<std::type_index, std::string>& typeNames);

// Finds the file (first candidate extension that exists), reads it, parses
// JSON and picks the loader: by "$type" for JSON, by extension otherwise.
// Touches no shared state, so it runs on workers as well.
void Prepare(Job& job, const std::map<std::type_index, std::string>& typeNames) {
  std::vector<std::string> tried;
  std::string extension;
  for (const Loader& l : job.candidates) {
    bool seen = false;
    for (const auto& t : tried) seen = seen || t == l.extension;
    if (seen) continue;
    tried.push_back(l.extension);
    fs::path file = job.root / (job.path + l.extension);
    if (IsFile(file)) {
      job.src.file = file;
      extension = l.extension;
      break;
    }
  }
  if (extension.empty()) {
    job.Fail(LogLevel::Warning, job.wanted == typeid(void) ? fmt::format("Resources: nothing at \"{0}\"", job.path)
                                                           : fmt::format("Resources: no {0} at \"{1}\"",
                                                                         Names(job.wanted, typeNames), job.path));
    return;
  }
  job.src.path = job.path;
  if (!ReadFile(job.src.file, job.src.bytes)) {
    job.Fail(LogLevel::Error, fmt::format("Resources: {0}: cannot read {1}", job.path, job.src.file.string()));
    return;
  }

  Interpret(job, extension, typeNames);
}

// Parses JSON and picks the loader for bytes already in job.src: by "$type"
// for JSON, by extension otherwise.
void Interpret(Job& job, const std::string& extension, const std::map<std::type_index, std::string>& typeNames) {
  if (extension == ".json") {
    try {
      job.doc = ParseJson(std::string_view(reinterpret_cast<const char*>(job.src.bytes.data()), job.src.bytes.size()));
    } catch (const FieldError& e) {
      job.Fail(LogLevel::Error, fmt::format("Resources: {0}: {1}", job.path, e.what()));
      return;
    }
    if (!job.doc.is_object() || !job.doc.contains("$type") || !job.doc["$type"].is_string()) {
      job.Fail(LogLevel::Error, fmt::format("Resources: {0}: no \"$type\" naming the resource's type", job.path));
      return;
    }
    std::string docType = job.doc["$type"].get<std::string>();
    job.doc.erase("$type");
    for (const Loader& l : job.candidates)
      if (l.extension == ".json" && l.typeName == docType) {
        job.loader = &l;
        break;
      }
    if (!job.loader) {
      if (job.wanted != typeid(void))
        job.Fail(LogLevel::Warning, fmt::format("Resources: \"{0}\" is a {1}, not a {2}", job.path, docType,
                                                Names(job.wanted, typeNames)));
      else
        job.Fail(LogLevel::Error, fmt::format("Resources: {0}: no loader for \"$type\" {1}", job.path, docType));
      return;
    }
    job.src.json = &job.doc;
  } else {
    for (const Loader& l : job.candidates)
      if (l.extension == extension) {
        job.loader = &l;
        break;
      }
  }
}

void Construct(Job& job) {
  job.constructed = true;
  if (!job.failure.empty() || !job.loader) return;
  std::string error;
  std::shared_ptr<void> object;
  try {
    object = job.loader->load(job.src, error);
  } catch (const std::exception& e) {
    object.reset();
    error = e.what();
  } catch (...) {
    object.reset();
    error = job.loader->typeName + " loader failed";
  }
  if (!object) {
    job.Fail(LogLevel::Error, fmt::format("Resources: {0}: {1}", job.path,
                                          error.empty() ? job.loader->typeName + " could not be loaded" : error));
    return;
  }
  job.result = AnyResource{std::move(object), job.loader->type};
  // The file and document are no longer needed; async jobs linger a little.
  job.src.bytes = {};
  job.doc = Json();
  job.src.json = nullptr;
}

void ReportFailure(const Job& job) {
  if (!job.failure.empty()) Log::Write(job.failureLevel, job.failure);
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

std::shared_ptr<Job> NewJob(std::string_view path, std::type_index wanted) {
  State& s = S();
  auto job = std::make_shared<Job>();
  job->path = std::string(path);
  job->wanted = wanted;
  for (const auto& l : s.loaders)
    if (wanted == typeid(void) || l.type == wanted) job->candidates.push_back(l);
  job->root = Resources::Root();
  return job;
}

// Loads now, caches on success; a path that is already being built (a
// resource whose loader asks for itself, directly or round a cycle) gives
// nothing.
AnyResource LoadNow(std::string_view path, std::type_index wanted) {
  State& s = S();
  std::string key(path);
  for (const auto& p : s.building)
    if (p == key) {
      Log::Error("Resources: {0}: loading it needs itself", path);
      return {};
    }
  auto job = NewJob(path, wanted);
  if (job->candidates.empty()) {
    Log::Error("Resources: no loader for {0} (asked for \"{1}\")", Names(wanted, s.typeNames), path);
    return {};
  }
  Prepare(*job, s.typeNames);
  s.building.push_back(key);
  Construct(*job);
  s.building.pop_back();
  ReportFailure(*job);
  if (job->result) S().cache.emplace(std::move(key), job->result);
  return job->result;
}

// The read half of an asynchronous load. Always ends ready, whatever it
// meets: the frame and Clear wait for that.
void ReadAsync(Job& job, const std::map<std::type_index, std::string>& typeNames, bool onWorker) {
  try {
    Prepare(job, typeNames);
    if (onWorker && job.loader && job.loader->anyThread) Construct(job);
  } catch (...) {
    job.loader = nullptr;
    job.result = {};
    job.Fail(LogLevel::Error, fmt::format("Resources: {0}: the read failed", job.path));
  }
  job.ready.store(true, std::memory_order_release);
}

std::uint64_t CurrentFrame() { return Time::FrameCount(); }

}  // namespace

std::string ResourceSource::Name() const {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Resources::RegisterErased(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                               ErasedLoader load, ResourceLoaderOptions options) {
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
        l.anyThread = options.anyThread;
        replaced = true;
      }
    if (!replaced) s.loaders.push_back(Loader{type, typeName, ext, load, options.anyThread});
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
  return LoadNow(path, type);
}

std::vector<AnyResource> Resources::LoadAllErased(std::string_view folder, std::type_index type) {
  std::vector<AnyResource> out;
  if (!folder.empty() && !IsValidPath(folder)) {
    Log::Error("Resources: \"{0}\" is not a resource folder", folder);
    return out;
  }
  State& s = S();
  std::vector<std::string> extensions;
  for (const auto& l : s.loaders)
    if (l.type == type && std::find(extensions.begin(), extensions.end(), l.extension) == extensions.end())
      extensions.push_back(l.extension);
  const fs::path root = Root();
  const fs::path dir = folder.empty() ? root : root / fs::path(std::string(folder));
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  // Resource paths (without extension) of files one of T's loaders reads.
  std::vector<std::string> paths;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = it->path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
    fs::path rel = fs::relative(it->path(), root, ec);
    if (ec) continue;
    rel.replace_extension();
    std::string path = rel.generic_string();
    if (!IsValidPath(path)) continue;
    if (ext == ".json") {
      // Only documents of T's type: other data may share the folder.
      std::vector<std::uint8_t> bytes;
      if (!ReadFile(it->path(), bytes)) continue;
      Json doc;
      try {
        doc = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      } catch (const FieldError&) {
        continue;
      }
      if (!doc.is_object() || !doc.contains("$type") || !doc["$type"].is_string()) continue;
      const std::string docType = doc["$type"].get<std::string>();
      bool ours = false;
      for (const auto& l : s.loaders)
        ours = ours || (l.type == type && l.extension == ".json" && l.typeName == docType);
      if (!ours) continue;
    }
    paths.push_back(std::move(path));
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const auto& path : paths)
    if (AnyResource r = LoadErased(path, type)) out.push_back(std::move(r));
  return out;
}

AnyResource Resources::LoadFromBytesAs(std::string_view path, std::string_view extension,
                                       std::vector<std::uint8_t> bytes, std::type_index type) {
  State& s = S();
  std::string ext(extension);
  if (!ext.empty() && ext[0] != '.') ext = "." + ext;
  auto job = NewJob(path, type);
  std::erase_if(job->candidates, [&](const Loader& l) { return l.extension != ext; });
  if (job->candidates.empty()) {
    Log::Error("Resources: no loader for {0} from \"{1}\" data (\"{2}\")", Names(type, s.typeNames), ext, path);
    return {};
  }
  job->src.path = job->path;
  job->src.file = fs::path(job->path + ext);
  job->src.bytes = std::move(bytes);
  Interpret(*job, ext, s.typeNames);
  Construct(*job);
  ReportFailure(*job);
  return job->result;
}

AnyResource Resources::LoadAny(std::string_view path) {
  if (!CheckPath(path)) return {};
  State& s = S();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second;
  return LoadNow(path, typeid(void));
}

std::shared_ptr<ResourceRequestBase> Resources::LoadAnyAsync(std::string_view path) {
  auto req = std::make_shared<ResourceRequestBase>(std::string(path), typeid(void));
  StartAsync(req);
  return req;
}

void Resources::StartAsync(std::shared_ptr<ResourceRequestBase> request) {
  State& s = S();
  const std::uint64_t frame = CurrentFrame();
  const std::string& path = request->Path();
  // Bad paths and cached paths answer in the next frame, without a read.
  if (!CheckPath(path)) {
    s.ready.emplace_back(std::move(request), frame);
    return;
  }
  if (auto it = s.cache.find(path); it != s.cache.end()) {
    request->resource_ = it->second;  // checked against the wanted type on delivery
    s.ready.emplace_back(std::move(request), frame);
    return;
  }
  for (auto& job : s.pending)
    if (job->path == path) {
      job->waiters.push_back(std::move(request));
      return;
    }
  auto job = NewJob(path, request->WantedType());
  job->startFrame = frame;
  job->waiters.push_back(std::move(request));
  s.pending.push_back(job);
  if (job->candidates.empty()) {
    job->Fail(LogLevel::Error,
              fmt::format("Resources: no loader for {0} (asked for \"{1}\")", Names(job->wanted, s.typeNames), path));
    job->ready = true;
    return;
  }
  auto typeNames = std::make_shared<std::map<std::type_index, std::string>>(s.typeNames);
  // A pool that stops drops the items it has not started: the job must still
  // end ready, or Clear would wait for it for ever. The guard goes with the
  // last copy of the item, run or dropped.
  struct ReadyWhenDropped {
    explicit ReadyWhenDropped(std::shared_ptr<Job> j) : job(std::move(j)) {}
    ReadyWhenDropped(const ReadyWhenDropped&) = delete;
    ReadyWhenDropped& operator=(const ReadyWhenDropped&) = delete;
    ~ReadyWhenDropped() { job->ready.store(true, std::memory_order_release); }
    std::shared_ptr<Job> job;
  };
  auto guard = std::make_shared<ReadyWhenDropped>(job);
  bool submitted = ThreadPool::Shared().Submit([job, typeNames, guard] { ReadAsync(*job, *typeNames, true); });
  if (!submitted) ReadAsync(*job, *typeNames, false);  // the pool is shutting down: do it here
}

void Resources::Deliver(ResourceRequestBase& request, const AnyResource& resource) {
  if (resource && request.WantedType() != typeid(void) && resource.type != request.WantedType()) {
    Log::Warn("Resources: \"{0}\" is a {1}, not a {2}", request.Path(), TypeName(resource.type),
              TypeName(request.WantedType()));
    request.resource_ = {};
  } else {
    request.resource_ = resource;
  }
  request.Finish();
}

void Resources::Update() {
  State& s = S();
  const std::uint64_t frame = CurrentFrame();

  // Requests answered at once (cached or refused) finish a frame later.
  std::vector<std::shared_ptr<ResourceRequestBase>> finishing;
  std::erase_if(s.ready, [&](auto& entry) {
    if (entry.second >= frame) return false;
    finishing.push_back(std::move(entry.first));
    return true;
  });
  for (auto& req : finishing) {
    AnyResource res = req->resource_;
    Deliver(*req, res);
  }

  // Finished reads, in the order they were asked for.
  std::vector<std::shared_ptr<Job>> done;
  std::erase_if(s.pending, [&](const std::shared_ptr<Job>& job) {
    if (job->startFrame >= frame || !job->ready.load(std::memory_order_acquire)) return false;
    done.push_back(job);
    return true;
  });
  for (auto& job : done) {
    if (job->cancelled) continue;
    AnyResource res;
    if (auto it = s.cache.find(job->path); it != s.cache.end()) {
      res = it->second;  // a synchronous load got there first: keep one object
    } else {
      if (!job->constructed) {
        s.building.push_back(job->path);
        Construct(*job);
        s.building.pop_back();
      }
      ReportFailure(*job);
      res = job->result;
      if (res) s.cache.emplace(job->path, res);
    }
    for (auto& req : job->waiters) Deliver(*req, res);
  }

  std::vector<std::shared_ptr<AsyncOperation>> unloads;
  std::erase_if(s.unloads, [&](PendingUnload& u) {
    if (u.startFrame >= frame) return false;
    unloads.push_back(std::move(u.op));
    return true;
  });
  if (!unloads.empty()) {
    UnloadUnusedNow();
    for (auto& op : unloads) op->Finish();
  }
}

AsyncOperationPtr Resources::UnloadUnused() {
  auto op = std::make_shared<AsyncOperation>();
  S().unloads.push_back(PendingUnload{op, CurrentFrame()});
  return op;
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
        // Erase first, destroy after: the object's destructor may release
        // references and must not see a half-changed map.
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
  State& s = S();
  // Loads under way finish empty; their reads complete harmlessly.
  auto pending = std::move(s.pending);
  s.pending.clear();
  auto ready = std::move(s.ready);
  s.ready.clear();
  auto unloads = std::move(s.unloads);
  s.unloads.clear();
  // Swap out first: destructors of cached objects may ask the cache things.
  std::map<std::string, AnyResource, std::less<>> old;
  old.swap(s.cache);
  for (auto& job : pending) {
    job->cancelled = true;
    for (auto& req : job->waiters) {
      req->resource_ = {};
      req->Finish();
    }
  }
  // A worker may still be reading or building for a cancelled job, through
  // its loader; let it finish before the loaders or this state can change.
  for (auto& job : pending)
    while (!job->ready.load(std::memory_order_acquire)) std::this_thread::yield();
  for (auto& [req, frame] : ready) {
    req->resource_ = {};
    req->Finish();
  }
  for (auto& u : unloads) u.op->Finish();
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

std::string Resources::TypeName(std::type_index type) { return Names(type, S().typeNames); }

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
