#pragma once
// Reused plain collections: take one, fill and read it, release it when done.
// A released collection comes back empty with its storage kept. The pools
// live for the process. Main thread only.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/log.h"

namespace qv {

// A stack of T objects made on demand. Releasing the object that is already
// on top is refused with an error line; callers release each object once.
template <typename T>
class ObjectStackPool {
 public:
  using Callback = std::function<void(T*)>;

  ObjectStackPool(Callback onGet = {}, Callback onRelease = {})
      : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

  T* Get() {
    T* obj;
    if (stack_.empty()) {
      owned_.push_back(std::make_unique<T>());
      obj = owned_.back().get();
    } else {
      obj = stack_.back();
      stack_.pop_back();
    }
    if (obj && onGet_) onGet_(obj);
    return obj;
  }

  void Release(T* obj) {
    if (!obj) return;
    if (!stack_.empty() && stack_.back() == obj) {
      eng::Log::Error("CSObjectPool error. Trying to push object that is already in the pool, obj = {0}",
                      fmt::ptr(obj));
      return;
    }
    if (onRelease_) onRelease_(obj);
    stack_.push_back(obj);
  }

  std::size_t CountInactive() const { return stack_.size(); }

 private:
  std::vector<T*> stack_;
  std::vector<std::unique_ptr<T>> owned_;  // every object ever made
  Callback onGet_, onRelease_;
};

template <typename T>
class ListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static void Release(std::vector<T>* list) { Pool().Release(list); }

 private:
  static ObjectStackPool<std::vector<T>>& Pool() {
    static ObjectStackPool<std::vector<T>> pool({}, [](std::vector<T>* l) { l->clear(); });
    return pool;
  }
};

template <typename T>
class HashSetPool {
 public:
  static std::unordered_set<T>* Get() { return Pool().Get(); }
  static void Release(std::unordered_set<T>* set) { Pool().Release(set); }

 private:
  static ObjectStackPool<std::unordered_set<T>>& Pool() {
    static ObjectStackPool<std::unordered_set<T>> pool({}, [](std::unordered_set<T>* s) { s->clear(); });
    return pool;
  }
};

template <typename K, typename V>
class DictionaryPool {
 public:
  static std::unordered_map<K, V>* Get() { return Pool().Get(); }
  static void Release(std::unordered_map<K, V>* map) { Pool().Release(map); }

 private:
  static ObjectStackPool<std::unordered_map<K, V>>& Pool() {
    static ObjectStackPool<std::unordered_map<K, V>> pool({}, [](std::unordered_map<K, V>* m) { m->clear(); });
    return pool;
  }
};

}  // namespace qv
