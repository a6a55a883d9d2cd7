/*
 * Keeps loaded resources in one map by path, filled ahead of need by a coroutine or on the spot by
 * GetOrLoadAny. Awake publishes the object and installs it as the resource cache, and OnDestroy
 * takes both back.
 */
#include "flow/stage_resource_mgr.h"

#include "engine/game_object.h"

namespace qv {

void StageResourceMgr::Awake() {
  instance_ = this;
  ResourceCache::Install(this);
  eng::DontDestroyOnLoad(GetGameObject());
}

void StageResourceMgr::OnDestroy() {
  // Cleared only if it still names this object, so a newer instance keeps its place.
  if (instance_.Get() == this) instance_.Reset();
  ResourceCache::Uninstall(this);
}

eng::Routine StageResourceMgr::Preload(std::vector<std::string> paths) {
  auto finished = std::make_shared<bool>(false);
  PreloadWithCallback(std::move(paths), [finished] { *finished = true; });
  while (!*finished) co_await eng::NextFrame{};
}

void StageResourceMgr::PreloadWithCallback(std::vector<std::string> paths, Callback done) {
  StartRoutine(PreloadRoutine(std::move(paths), std::move(done)));
}

eng::Routine StageResourceMgr::PreloadRoutine(std::vector<std::string> paths, Callback done) {
  for (const std::string& path : paths) {
    // Checked when the path's turn comes, so a path listed twice loads once.
    if (path.empty() || cache_.count(path)) continue;
    auto req = eng::Resources::LoadAnyAsync(path);
    co_await req;
    // A failed load leaves no entry, so a later request tries again.
    if (req->Resource()) cache_.emplace(path, req->Resource());
  }
  if (done) done();
}

eng::AnyResource StageResourceMgr::GetCachedAny(std::string_view path) const {
  if (path.empty()) return eng::AnyResource{};
  auto it = cache_.find(std::string(path));
  return it == cache_.end() ? eng::AnyResource{} : it->second;
}

eng::AnyResource StageResourceMgr::GetOrLoadAny(std::string_view path, std::type_index type) {
  if (path.empty()) return eng::AnyResource{};
  const std::string key(path);
  auto it = cache_.find(key);
  // An entry of another type gives an empty result and stays cached; the path is not loaded again.
  if (it != cache_.end()) return it->second.type == type ? it->second : eng::AnyResource{};
  eng::AnyResource loaded = eng::Resources::LoadAny(key);
  if (!loaded || loaded.type != type) return eng::AnyResource{};
  cache_.emplace(key, loaded);
  return loaded;
}

}  // namespace qv
