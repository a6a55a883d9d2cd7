/*
 * Loads resources by path, one at a time or in batches, and remembers what loaded. A synchronous
 * load tries the cache, then the bundles, then the folder. An asynchronous one joins the request
 * already in pending_ for its path or starts a LoadRequest routine, whose first done callback
 * fills the cache and removes the pending entry before the caller's own callback runs. BatchLoader
 * puts its items on top of these requests and waits in a routine until each has finished or been
 * cancelled. Sprite sheets have a second cache of their own, which ResourceManager::Clear does not
 * empty.
 */
#include "core/resource_manager.h"

#include "core/asset_bundles.h"
#include "engine/log.h"

namespace qv {

// ---- LoadRequest ----

void LoadRequest::AddCallbacks(DoneFn onDone, ProgressFn onProgress) {
  if (onDone) onDone_.push_back(std::move(onDone));
  if (onProgress) onProgress_.push_back(std::move(onProgress));
}

void LoadRequest::AddCancelCallback(std::function<void()> onCancel) {
  if (onCancel) onCancel_.push_back(std::move(onCancel));
}

void LoadRequest::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  // Moved out before the loop, so a callback that touches this request cannot change the list
  // being walked. A second Cancel returns above and runs nothing.
  auto chain = std::move(onCancel_);
  onCancel_.clear();
  for (auto& fn : chain) fn();
}

void LoadRequest::ReportProgress(float p) {
  progress_ = p;
  for (auto& fn : onProgress_) fn(p);
}

void LoadRequest::Complete(const eng::AnyResource& asset) {
  // Callbacks may add more loads (or clear the manager): run a copy.
  auto chain = onDone_;
  for (auto& fn : chain) fn(asset);
}

// The routine holds the request by shared pointer, because pending_ drops its own reference while
// the request is still completing or when the manager is cleared.
eng::Routine LoadRequest::Run(std::shared_ptr<LoadRequest> self) {
  if (self->asset_) {
    self->Complete(self->asset_);
    co_return;
  }
  auto op = eng::Resources::LoadAnyAsync(self->path_);
  self->progress_ = 0.0f;
  while (!self->cancelled_ && op->Progress() < 0.9f) {
    self->ReportProgress(op->Progress());
    co_await eng::NextFrame{};
  }
  while (!op->IsDone()) {
    // Tested after each wait, since Cancel may have run in between. Leaving here skips Complete,
    // so the done callbacks do not run.
    if (self->cancelled_) co_return;
    self->ReportProgress(op->Progress());
    co_await eng::NextFrame{};
  }
  if (self->cancelled_) co_return;
  self->asset_ = op->Resource();
  // Progress listeners hear 1.0 before the done callbacks run, even if the last report was lower.
  if (self->progress_ < 1.0f) self->ReportProgress(1.0f);
  self->Complete(self->asset_);
}

// ---- BatchLoader ----

BatchLoader::BatchLoader(ResourceManager* host, std::vector<std::string> paths)
    : host_(host), paths_(std::move(paths)) {}

BatchItem* BatchLoader::Item(const std::string& path) {
  for (auto& item : items_)
    if (item.path == path) return &item;
  return nullptr;
}

void BatchLoader::MarkDone(const std::string& path) {
  if (BatchItem* item = Item(path)) item->done = true;
  bool all = true;
  for (const auto& item : items_) all = all && item.done;
  if (all) done_ = true;
}

void BatchLoader::SetItemProgress(const std::string& path, float p) {
  if (BatchItem* item = Item(path)) item->progress = p;
  float sum = 0.0f;
  // Each item weighs the same: with 4 items at 1.0, 0.5, 0 and 0, the total is 0.25 + 0.125 =
  // 0.375.
  const float share = items_.empty() ? 0.0f : 1.0f / static_cast<float>(items_.size());
  for (const auto& item : items_) sum += share * item.progress;
  progress_ = sum;
}

void BatchLoader::Begin(PerPathFn perPath, std::function<void()> onAllDone, std::function<void(float)> onProgress) {
  done_ = false;
  progress_ = 0.0f;
  items_.clear();
  // The whole list is built before the first load starts. A cached path finishes inside the loop
  // below, and MarkDone would take a half-built list for a finished batch.
  for (const auto& p : paths_) items_.push_back(BatchItem{p, false, 0.0f});
  auto self = shared_from_this();
  ResourceManager* host = host_.Get();
  for (const auto& path : paths_) {
    auto done = [self, path, perPath](const eng::AnyResource& r) {
      if (perPath) perPath(path, r);
      self->MarkDone(path);
    };
    auto progress = [self, path, onProgress](float p) {
      self->SetItemProgress(path, p);
      if (onProgress) onProgress(self->progress_);
    };
    if (host) host->LoadAsyncErased(path, done, progress);
    // A cancelled request never calls back: its item completes empty, so the
    // batch still ends.
    if (host) {
      // A path served from the cache, or an empty one, has already finished and has no pending
      // entry, so it needs no cancel callback.
      auto it = host->pending_.find(path);
      if (it != host->pending_.end()) it->second->AddCancelCallback([done] { done(eng::AnyResource{}); });
    } else {
      done(eng::AnyResource{});
    }
  }
  if (host) {
    // The routine's copy of self keeps the batch alive once the caller lets go of it.
    host->eng::Behaviour::StartRoutine(Wait(self, std::move(onAllDone), std::move(onProgress)));
  } else if (onAllDone) {
    onAllDone();
  }
}

eng::Routine BatchLoader::Wait(std::shared_ptr<BatchLoader> self, std::function<void()> onAllDone,
                               std::function<void(float)> onProgress) {
  while (!self->done_) co_await eng::NextFrame{};
  // The sum can fall short of 1 through rounding, or because a cancelled item never reported its
  // full share, so the last step is reported here, ahead of onAllDone.
  if (self->progress_ < 1.0f) {
    self->progress_ = 1.0f;
    if (onProgress) onProgress(1.0f);
  }
  if (onAllDone) onAllDone();
}

// ---- ResourceManager ----

void ResourceManager::OnInit() {
  // Keeps the cache and the running load routines across scene changes.
  eng::DontDestroyOnLoad(GetGameObject());
  GetGameObject()->SetHiddenInHierarchy(true);
}

eng::AnyResource ResourceManager::LoadErased(std::string_view path, std::type_index type) {
  if (path.empty()) return {};
  if (auto it = cache_.find(path); it != cache_.end()) {
    // The type must match exactly: a path cached as a texture and asked for as a sprite gives an
    // empty result, without trying the bundles or the folder.
    if (it->second) return it->second.type == type ? it->second : eng::AnyResource{};
    cache_.erase(it);
  }
  eng::AnyResource res = LoadFromBundleErased(path, type);
  if (!res) {
    const std::string folderPath = AssetPaths::WithoutExtension(path);
    if (folderPath.empty() || !eng::Resources::IsValidPath(folderPath)) return {};
    res = eng::Resources::LoadAs(folderPath, type);
    if (!res) return {};
  }
  // Failures return earlier and are not stored, so the next call tries again. The key keeps the
  // extension: "UI/coin.png" and "UI/coin" get separate entries.
  cache_.insert_or_assign(std::string(path), res);
  return res;
}

eng::AnyResource ResourceManager::LoadFromBundleErased(std::string_view path, std::type_index type) {
  AssetBundleManager* bundles = AssetBundleManager::GetInstance();
  if (!bundles) return {};
  std::string bundleName;
  if (!bundles->TryGetBundleOfAsset(path, bundleName)) return {};
  auto bundle = bundles->GetLoadedBundle(bundleName);
  if (!bundle) return {};
  const auto slash = path.rfind('/');
  // Bundles are asked for the last path segment, extension included: "UI/Icons/coin.png" becomes
  // "coin.png".
  return bundle->LoadAssetErased(slash == std::string_view::npos ? path : path.substr(slash + 1), type);
}

void ResourceManager::LoadAsyncErased(std::string_view path, LoadRequest::DoneFn onDone, ProgressFn onProgress) {
  if (path.empty()) {
    if (onDone) onDone({});
    return;
  }
  if (auto it = cache_.find(path); it != cache_.end()) {
    if (it->second) {
      // A copy, because a callback may unload the path or clear the cache and so destroy the
      // entry.
      eng::AnyResource res = it->second;
      if (onProgress) onProgress(1.0f);
      if (onDone) onDone(res);
      return;
    }
    cache_.erase(it);
  }
  if (auto it = pending_.find(path); it != pending_.end()) {
    it->second->AddCallbacks(std::move(onDone), std::move(onProgress));
    return;
  }
  auto request = std::make_shared<LoadRequest>(std::string(path));
  // The request can outlive the manager, so the callback holds a weak reference. The path is
  // copied as well, since the view may be gone by the time the load ends.
  eng::Ref<ResourceManager> self(this);
  std::string key(path);
  request->AddCallbacks(
      [self, key, onDone = std::move(onDone)](const eng::AnyResource& r) {
        if (ResourceManager* m = self.Get()) {
          // A synchronous load that got there first keeps its entry.
          if (r && !m->IsCached(key)) m->cache_.emplace(key, r);
          // Removed before onDone runs: after a failed load, a retry from that callback starts a
          // new request instead of joining the finished one.
          m->pending_.erase(key);
        }
        if (onDone) onDone(r);
      },
      std::move(onProgress));
  // Registered before the routine starts, so that a load that finishes at once still finds its
  // entry to remove.
  pending_.emplace(key, request);
  eng::Behaviour::StartRoutine(LoadRequest::Run(request));
}

void ResourceManager::LoadBatch(BatchMap map, std::function<void()> onAllDone) {
  LoadBatchWithProgress(std::move(map), std::move(onAllDone), {});
}

void ResourceManager::LoadBatchWithProgress(BatchMap map, std::function<void()> onAllDone, ProgressFn onProgress) {
  if (map.empty()) return;
  ResourceManager* m = GetInstance();
  std::vector<std::string> paths;
  for (const auto& [path, fn] : map) paths.push_back(path);
  auto batch = std::make_shared<BatchLoader>(m, std::move(paths));
  // Shared because the per-path callback is copied into each item's done function. The paths were
  // copied out above, before this move empties the map.
  auto callbacks = std::make_shared<BatchMap>(std::move(map));
  batch->Begin(
      [callbacks](const std::string& path, const eng::AnyResource& r) {
        for (const auto& [p, fn] : *callbacks)
          if (p == path) {
            if (fn) fn(r);
            break;
          }
      },
      std::move(onAllDone), std::move(onProgress));
}

void ResourceManager::Unload(std::string_view path) {
  if (path.empty()) return;
  // A load still pending for the path is left alone and will cache its result when it ends.
  if (ResourceManager* m = PeekInstance()) {
    if (auto it = m->cache_.find(path); it != m->cache_.end()) m->cache_.erase(it);
  }
}

void ResourceManager::Clear() {
  ResourceManager* m = PeekInstance();
  if (!m) return;
  // Taken out of the manager before cancelling: cancel callbacks may start new loads, which then
  // land in the emptied map and are not cancelled with the old ones.
  auto pending = std::move(m->pending_);
  m->pending_.clear();
  m->cache_.clear();
  for (auto& [path, request] : pending) request->Cancel();
}

// ---- SpriteAtlasCache ----

namespace {
std::map<std::string, std::shared_ptr<eng::SpriteSheet>>& Atlases() {
  // Allocated once and never deleted, so no destructor releases the sheets during program exit.
  static auto* atlases = new std::map<std::string, std::shared_ptr<eng::SpriteSheet>>;
  return *atlases;
}
}  // namespace

std::shared_ptr<eng::Sprite> SpriteAtlasCache::GetSprite(const std::string& spriteName, const std::string& atlasName) {
  if (spriteName.empty() || atlasName.empty()) return nullptr;
  return LoadSprite(atlasName, spriteName);
}

std::shared_ptr<eng::Sprite> SpriteAtlasCache::LoadSprite(const std::string& atlasName, const std::string& spriteName) {
  auto& atlases = Atlases();
  if (auto it = atlases.find(atlasName); it != atlases.end()) {
    if (it->second) return it->second->Find(spriteName);
    atlases.erase(it);
  }
  auto atlas = ResourceManager::Load<eng::SpriteSheet>("UI/Atlas/" + atlasName);
  // A missing sheet is not remembered, so each later request tries to load it again.
  if (!atlas) return nullptr;
  atlases.emplace(atlasName, atlas);
  return atlas->Find(spriteName);
}

void SpriteAtlasCache::ClearForTesting() { Atlases().clear(); }

// ---- TextureSet ----

std::shared_ptr<eng::Texture> TextureSet::FindTexture(std::string_view name) const {
  for (const auto& t : textures)
    if (t && t->Name() == name) return t;
  return nullptr;
}

void TextureSet::Describe(eng::FieldList<TextureSet>& f) { f.Add("textures", &TextureSet::textureRefs_); }

void TextureSet::Awake() {
  // References that give no texture are skipped, so positions in textures may differ from those in
  // the template's list.
  for (const auto& ref : textureRefs_)
    if (auto t = ref.Get()) textures.push_back(std::move(t));
}

}  // namespace qv
