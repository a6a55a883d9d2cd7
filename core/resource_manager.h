#pragma once
// Resources by path for the framework layer: synchronous loads look in the
// loaded asset bundles first and fall back to the resource folder (the path's
// trailing extension dropped); asynchronous loads and batches read the
// folder, report progress and call back on a later frame (a cached path at
// once). What loads is cached here by the path as asked. Main thread only;
// the waits are routines on the manager's hidden, persistent object.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace qv {

class ResourceManager;

// One asynchronous load of one path.
class LoadRequest {
 public:
  using DoneFn = std::function<void(const eng::AnyResource&)>;
  using ProgressFn = std::function<void(float)>;

  explicit LoadRequest(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  float Progress() const { return progress_; }
  bool IsCancelled() const { return cancelled_; }
  // Appends each callback that is given; they run in the order added.
  void AddCallbacks(DoneFn onDone, ProgressFn onProgress);
  // Run when the request is cancelled, in place of the done chain: batches
  // learn of it this way.
  void AddCancelCallback(std::function<void()> onCancel);
  void Cancel();

  static eng::Routine Run(std::shared_ptr<LoadRequest> self);

 private:
  void ReportProgress(float p);
  void Complete(const eng::AnyResource& asset);

  std::string path_;
  eng::AnyResource asset_;
  float progress_ = 0.0f;
  bool cancelled_ = false;
  std::vector<DoneFn> onDone_;
  std::vector<ProgressFn> onProgress_;
  std::vector<std::function<void()>> onCancel_;
};

struct BatchItem {
  std::string path;
  bool done = false;
  float progress = 0.0f;
};

// One batch: every path loaded asynchronously, a progress over all of them,
// and one callback when all are done.
class BatchLoader : public std::enable_shared_from_this<BatchLoader> {
 public:
  using PerPathFn = std::function<void(const std::string& path, const eng::AnyResource& resource)>;

  BatchLoader(ResourceManager* host, std::vector<std::string> paths);
  void Begin(PerPathFn perPath, std::function<void()> onAllDone, std::function<void(float)> onProgress);

  bool IsDone() const { return done_; }
  float Progress() const { return progress_; }

 private:
  void MarkDone(const std::string& path);
  void SetItemProgress(const std::string& path, float p);
  BatchItem* Item(const std::string& path);
  static eng::Routine Wait(std::shared_ptr<BatchLoader> self, std::function<void()> onAllDone,
                           std::function<void(float)> onProgress);

  eng::Ref<ResourceManager> host_;
  std::vector<std::string> paths_;
  std::vector<BatchItem> items_;
  bool done_ = false;
  float progress_ = 0.0f;
};

class ResourceManager : public SceneSingleton<ResourceManager> {
 public:
  template <class T>
  using DoneFn = std::function<void(std::shared_ptr<T>)>;
  using ProgressFn = std::function<void(float)>;
  using BatchMap = std::vector<std::pair<std::string, std::function<void(const eng::AnyResource&)>>>;

  // The resource as a T, or null: null for an empty path and for a cached
  // path of another type (the entry stays).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    ResourceManager* m = GetInstance();
    return m ? m->LoadErased(path, typeid(T)).template As<T>() : nullptr;
  }
  // The asset from a loaded bundle that holds it, or null.
  template <class T>
  static std::shared_ptr<T> LoadFromBundle(std::string_view path) {
    return LoadFromBundleErased(path, typeid(T)).template As<T>();
  }

  template <class T>
  static void LoadAsync(std::string_view path, DoneFn<T> onDone) {
    LoadAsyncWithProgress<T>(path, std::move(onDone), {});
  }
  // A cached path calls onProgress(1) and onDone before returning; two loads
  // of one path share one request.
  template <class T>
  static void LoadAsyncWithProgress(std::string_view path, DoneFn<T> onDone, ProgressFn onProgress) {
    LoadRequest::DoneFn done;
    if (onDone) done = [onDone = std::move(onDone)](const eng::AnyResource& r) { onDone(r.template As<T>()); };
    if (ResourceManager* m = GetInstance()) m->LoadAsyncErased(path, std::move(done), std::move(onProgress));
  }

  // Paths in the order given, each with its own callback (may be empty);
  // an empty batch does nothing at all.
  static void LoadBatch(BatchMap map, std::function<void()> onAllDone);
  static void LoadBatchWithProgress(BatchMap map, std::function<void()> onAllDone, ProgressFn onProgress);

  // Forgets the path's entry; the resource itself is not released.
  static void Unload(std::string_view path);
  // Cancels every pending load (their callbacks never run; batches waiting
  // on them complete with those items null) and forgets the cache.
  static void Clear();

  bool IsCached(std::string_view path) const { return cache_.find(path) != cache_.end(); }
  std::size_t PendingCount() const { return pending_.size(); }

  eng::AnyResource LoadErased(std::string_view path, std::type_index type);
  static eng::AnyResource LoadFromBundleErased(std::string_view path, std::type_index type);
  // done receives whatever loaded (untyped).
  void LoadAsyncErased(std::string_view path, LoadRequest::DoneFn onDone, ProgressFn onProgress);

 protected:
  void OnInit() override;

 private:
  friend class BatchLoader;
  std::map<std::string, eng::AnyResource, std::less<>> cache_;
  std::map<std::string, std::shared_ptr<LoadRequest>, std::less<>> pending_;
};

// Sprites by name from the sprite sheets under "UI/Atlas/", kept for the
// life of the process.
class SpriteAtlasCache {
 public:
  static std::shared_ptr<eng::Sprite> GetSprite(const std::string& spriteName, const std::string& atlasName);
  static std::shared_ptr<eng::Sprite> LoadSprite(const std::string& atlasName, const std::string& spriteName);
  static void ClearForTesting();
};

// A named list of textures set on a template.
class TextureSet : public eng::Behaviour {
 public:
  std::vector<std::shared_ptr<eng::Texture>> textures;
  // The first texture of that name, or null.
  std::shared_ptr<eng::Texture> FindTexture(std::string_view name) const;

  // Template field "textures": picture paths, loaded when it wakes.
  static void Describe(eng::FieldList<TextureSet>& f);

 protected:
  void Awake() override;

 private:
  std::vector<eng::ResourceRef<eng::Texture>> textureRefs_;
};

}  // namespace qv
