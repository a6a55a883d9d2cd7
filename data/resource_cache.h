#pragma once
// The stage's resource cache as the data records see it. The cache itself
// lives with the stage flow, which installs it while it exists; without one
// lookups miss and loads go straight to the resource folder.

#include <memory>
#include <string_view>

#include "engine/resources.h"

namespace qv {

class ResourceCache {
 public:
  virtual ~ResourceCache() = default;
  // The entry at path when it holds a T; empty otherwise.
  virtual eng::AnyResource GetCachedAny(std::string_view path) const = 0;
  // A cached entry, else a synchronous load of the wanted type that is then
  // cached; empty when nothing was found (nothing cached then).
  virtual eng::AnyResource GetOrLoadAny(std::string_view path, std::type_index type) = 0;

  static ResourceCache* Current() { return current_; }
  static void Install(ResourceCache* cache) { current_ = cache; }
  static void Uninstall(ResourceCache* cache) {
    if (current_ == cache) current_ = nullptr;
  }

  template <class T>
  static std::shared_ptr<T> GetCached(std::string_view path) {
    if (path.empty() || !current_) return nullptr;
    return current_->GetCachedAny(path).template As<T>();
  }
  template <class T>
  static std::shared_ptr<T> GetOrLoad(std::string_view path) {
    if (path.empty()) return nullptr;
    if (!current_) return eng::Resources::Load<T>(path);
    return current_->GetOrLoadAny(path, typeid(T)).template As<T>();
  }

 private:
  static inline ResourceCache* current_ = nullptr;
};

}  // namespace qv
