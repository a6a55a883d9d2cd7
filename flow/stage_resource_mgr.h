#pragma once
// The cache of stage resources by path: the stage load preloads the coming
// stage's dialogs into it, the dialog locator reads them from it, and it is
// emptied between stages and on return to the title. It lives on a
// persistent object of the first scene and installs itself as the data
// records' resource cache while it exists.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/resource_cache.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace qv {

class StageResourceMgr : public eng::Behaviour, public ResourceCache {
 public:
  using Callback = std::function<void()>;

  static StageResourceMgr* GetInstance() { return instance_.Get(); }

  // Waits frame by frame until every path is preloaded.
  eng::Routine Preload(std::vector<std::string> paths);
  eng::Routine PreloadOne(std::string path) { return Preload({std::move(path)}); }
  void PreloadWithCallback(std::vector<std::string> paths, Callback done);
  void PreloadOneWithCallback(std::string path, Callback done) {
    PreloadWithCallback({std::move(path)}, std::move(done));
  }
  // One path after another: empty, cached or failed paths add nothing.
  eng::Routine PreloadRoutine(std::vector<std::string> paths, Callback done);

  template <class T>
  std::shared_ptr<T> GetCached(std::string_view path) const {
    return GetCachedAny(path).template As<T>();
  }
  template <class T>
  std::shared_ptr<T> GetOrLoad(std::string_view path) {
    return GetOrLoadAny(path, typeid(T)).template As<T>();
  }
  void Remove(const std::string& path) { cache_.erase(path); }
  void RemoveAll(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) cache_.erase(p);
  }
  void Clear() { cache_.clear(); }
  std::size_t Count() const { return cache_.size(); }
  bool Contains(const std::string& path) const { return cache_.count(path) != 0; }

  eng::AnyResource GetCachedAny(std::string_view path) const override;
  eng::AnyResource GetOrLoadAny(std::string_view path, std::type_index type) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<StageResourceMgr> instance_;
  std::unordered_map<std::string, eng::AnyResource> cache_;
};

}  // namespace qv
