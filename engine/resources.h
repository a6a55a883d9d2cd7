#pragma once
// Resources: files under the resource folder, loaded by path without
// extension ("AssetSet/bullet_asset_collection" reads
// assets/AssetSet/bullet_asset_collection.json), typed, and cached by path so
// every load of a path gives the same object back.
//
// Each resource type has one or more loaders, registered by whoever owns the
// type (data assets of described classes, textures, sprites, audio clips,
// object templates):
//
//   eng::Resources::RegisterDataAsset<BarrageProfile>("BarrageProfile");
//   eng::Resources::RegisterLoader<AudioClip>("AudioClip", {".ogg", ".wav"},
//       [](const eng::ResourceSource& src, std::string& error) { ... });
//
// A JSON resource names its type at the top: {"$type": "BarrageProfile", ...};
// the rest of the object holds the class's members. Asking for a path as a
// type it is not gives null and a log line, and changes nothing cached.
//
// A bad resource never throws: its load gives null, with one log line naming
// the path and, for data, the member ("Resources: AssetSet/x: emitters[3]
// .speed: expected number, got string"). Nothing is cached for a failed load,
// so a later load tries again.
//
// Main thread only. Asynchronous loads read (and, for loaders that allow it,
// build) on the shared thread pool and complete in a later frame's
// EarlyUpdate, before the routine pass, so `co_await` resumes in that frame:
//
//   auto req = eng::Resources::LoadAsync<StageData>("_StageDatas/StageData01_N");
//   co_await req;
//   std::shared_ptr<StageData> data = req->Get();  // null when it failed

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/fields.h"
#include "engine/routine.h"

namespace eng {

// What a loader is given: the whole file, and for .json files the parsed
// document.
struct ResourceSource {
  std::string path;                 // resource path as asked for
  std::filesystem::path file;       // the file it was found in
  std::vector<std::uint8_t> bytes;  // the file's content
  const Json* json = nullptr;       // .json files only: the document, "$type" taken out

  // The last element of the path: what the engine calls the resource's name.
  std::string Name() const;
};

// A loaded resource of any type.
struct AnyResource {
  std::shared_ptr<void> object;
  std::type_index type = typeid(void);

  explicit operator bool() const { return static_cast<bool>(object); }
  template <class T>
  bool Is() const {
    return object && type == typeid(T);
  }
  // Null when it holds something else.
  template <class T>
  std::shared_ptr<T> As() const {
    return Is<T>() ? std::static_pointer_cast<T>(object) : nullptr;
  }
};

// A plain text file (".txt"), registered by the engine itself.
struct TextAsset {
  std::string text;
};

template <class T>
using ResourceLoaderFn = std::function<std::shared_ptr<T>(const ResourceSource& source, std::string& error)>;

struct ResourceLoaderOptions {
  // The loader touches nothing but its source (no device, no other resource),
  // so asynchronous loads may run it on a worker thread.
  bool anyThread = false;
};

// One asynchronous load. Done on a later frame than the one it was asked in;
// Resource() is then the loaded resource, or empty when the load failed.
class ResourceRequestBase : public AsyncOperation {
 public:
  ResourceRequestBase(std::string path, std::type_index wanted) : path_(std::move(path)), wanted_(wanted) {}
  const std::string& Path() const { return path_; }
  const AnyResource& Resource() const { return resource_; }
  std::type_index WantedType() const { return wanted_; }

 private:
  friend class Resources;
  std::string path_;
  std::type_index wanted_;
  AnyResource resource_;
};

template <class T>
class ResourceRequest : public ResourceRequestBase {
 public:
  explicit ResourceRequest(std::string path) : ResourceRequestBase(std::move(path), typeid(T)) {}
  std::shared_ptr<T> Get() const { return Resource().template As<T>(); }
};

template <class T>
using ResourceRequestPtr = std::shared_ptr<ResourceRequest<T>>;

class Resources {
 public:
  // Loaders are tried in registration order; a file is looked for with each
  // of their extensions. Registering the same type and extension again
  // replaces that loader. A loader gives null and fills error to fail.
  template <class T>
  static void RegisterLoader(std::string typeName, std::vector<std::string> extensions, ResourceLoaderFn<T> load,
                             ResourceLoaderOptions options = {}) {
    RegisterErased(
        typeid(T), std::move(typeName), std::move(extensions),
        [load = std::move(load)](const ResourceSource& src, std::string& error) -> std::shared_ptr<void> {
          return load(src, error);
        },
        options);
  }

  // A described class as a JSON data asset: a fresh T with the document read
  // over it.
  template <Described T>
  static void RegisterDataAsset(std::string typeName) {
    RegisterLoader<T>(
        std::move(typeName), {".json"},
        [](const ResourceSource& src, std::string& error) {
          auto obj = std::make_shared<T>();
          try {
            ReadFields(*src.json, *obj);
          } catch (const FieldError& e) {
            error = e.what();
            return std::shared_ptr<T>();
          }
          return obj;
        },
        ResourceLoaderOptions{true});
  }

  // The resource at path as a T, loaded on first use; null (with a log line)
  // when there is none, it is another type, or it cannot be loaded.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return LoadErased(path, typeid(T)).template As<T>();
  }
  // The resource at path, whatever its type.
  static AnyResource LoadAny(std::string_view path);
  // Load<T> for a type known at run time.
  static AnyResource LoadAs(std::string_view path, std::type_index type) { return LoadErased(path, type); }

  // Every resource of type T in a folder of the resource folder and its
  // sub-folders, in path order; each is loaded (and cached) as by Load. JSON
  // files of other types are passed over.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& r : LoadAllErased(folder, typeid(T)))
      if (auto t = r.template As<T>()) out.push_back(std::move(t));
    return out;
  }

  // A T made from bytes that came from elsewhere (an archive entry), by the
  // loader for the extension (".png", ".json", ...); path names it in
  // messages and gives its name. Not cached; null (logged) when it fails.
  template <class T>
  static std::shared_ptr<T> LoadFromBytes(std::string_view path, std::string_view extension,
                                          std::vector<std::uint8_t> bytes) {
    return LoadFromBytesAs(path, extension, std::move(bytes), typeid(T)).template As<T>();
  }
  static AnyResource LoadFromBytesAs(std::string_view path, std::string_view extension, std::vector<std::uint8_t> bytes,
                                     std::type_index type);

  // Starts a load that completes on a later frame. Loads of one path share
  // one read; a path that is cached, or becomes cached meanwhile, gives the
  // cached object.
  template <class T>
  static ResourceRequestPtr<T> LoadAsync(std::string_view path) {
    auto req = std::make_shared<ResourceRequest<T>>(std::string(path));
    StartAsync(req);
    return req;
  }
  static std::shared_ptr<ResourceRequestBase> LoadAnyAsync(std::string_view path);

  // Already loaded? (No load is started.)
  static bool IsCached(std::string_view path);
  static std::size_t CachedCount();
  // The path a cached resource was loaded from, or empty.
  static std::string PathOf(const void* object);
  template <class T>
  static std::string PathOf(const std::shared_ptr<T>& object) {
    return PathOf(static_cast<const void*>(object.get()));
  }

  // Forgets one path (holders keep their object); the next load reads again.
  static void Unload(std::string_view path);
  // Drops every cached resource that only the cache holds, repeatedly, so
  // what they alone referenced goes too. Returns how many went.
  static int UnloadUnusedNow();
  // UnloadUnusedNow, done in the next frame; completes after it.
  static AsyncOperationPtr UnloadUnused();
  // Forgets everything cached. Loads under way finish with nothing.
  static void Clear();

  // Completes asynchronous work; the engine runs it every frame (EarlyUpdate).
  static void Update();

  // The resource folder: set explicitly, else the QV_ASSETS environment
  // variable, else "assets" beside the program, else the source tree's.
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);  // empty: back to the search

  // The registered name of a type, for messages ("BarrageProfile").
  static std::string TypeName(std::type_index type);
  template <class T>
  static std::string TypeName() {
    return TypeName(typeid(T));
  }

  // True for a relative path of plain elements: no "..", ".", empty or
  // absolute parts, no backslashes. Resource paths come from data files.
  static bool IsValidPath(std::string_view path);

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceSource&, std::string&)>;
  static void RegisterErased(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                             ErasedLoader load, ResourceLoaderOptions options);
  static void StartAsync(std::shared_ptr<ResourceRequestBase> request);
  static void Deliver(ResourceRequestBase& request, const AnyResource& resource);
  static AnyResource LoadErased(std::string_view path, std::type_index type);
  static std::vector<AnyResource> LoadAllErased(std::string_view folder, std::type_index type);
};

// A reference from data to a resource, stored in JSON as its path (or null).
// Loaded on first Get and held from then on; a load that fails is not tried
// again by the same reference.
template <class T>
class ResourceRef {
 public:
  ResourceRef() = default;
  explicit ResourceRef(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  bool Empty() const { return path_.empty(); }

  std::shared_ptr<T> Get() const {
    if (!tried_ && !path_.empty()) {
      tried_ = true;
      object_ = Resources::Load<T>(path_);
    }
    return object_;
  }
  T* operator->() const { return Get().get(); }

  // References compare by path.
  bool operator==(const ResourceRef& o) const { return path_ == o.path_; }

 private:
  std::string path_;
  mutable std::shared_ptr<T> object_;
  mutable bool tried_ = false;
};

template <class T>
struct FieldCodec<ResourceRef<T>> {
  static void Read(const Json& j, ResourceRef<T>& out, FieldReader& r) {
    if (!j.is_string()) r.FailType("resource path", j);
    const auto& path = j.get_ref<const std::string&>();
    if (!path.empty() && !Resources::IsValidPath(path)) r.Fail("\"" + path + "\" is not a resource path");
    out = ResourceRef<T>(path);
  }
  static Json Write(const ResourceRef<T>& v) { return v.Empty() ? Json(nullptr) : Json(v.Path()); }
};

}  // namespace eng
