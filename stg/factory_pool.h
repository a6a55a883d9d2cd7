#pragma once
// Stack pools of the play-field factories: last in, first out, so the most
// recently released object (still warm in the caches) is reused first. The
// pools hold references only; the factories activate, park, register and
// destroy the objects around each call. Main thread only.

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace qv {

// Marks an object as sitting in a pool, so that it can never be pushed twice.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual bool GetInPool() const = 0;
  virtual void SetInPool(bool inPool) = 0;
};

// A pool that makes a new object with its factory function, called with the
// stored arguments, when it is empty.
template <typename T, typename... StoredArgs>
class BasicFactoryPool {
  static_assert(std::is_base_of_v<IPoolable, T>, "pooled objects implement IPoolable");

 public:
  using FactoryFunction = std::function<T*(StoredArgs...)>;

  explicit BasicFactoryPool(FactoryFunction factory, StoredArgs... args)
      : factory_(std::move(factory)), args_(std::move(args)...) {}

  // The top of the stack, or a new object; whatever comes out is marked out of
  // the pool. May return null when the factory function does.
  T* Get() {
    T* obj = nullptr;
    if (!stack_.empty()) {
      obj = stack_.back();
      stack_.pop_back();
    } else if (factory_) {
      obj = std::apply(factory_, args_);
    }
    if (obj) obj->SetInPool(false);
    return obj;
  }

  // False for null or an object already in a pool; the caller parks the
  // object only when this returns true.
  bool Release(T* obj) {
    if (!obj || obj->GetInPool()) return false;
    stack_.push_back(obj);
    obj->SetInPool(true);
    return true;
  }

  // Forgets the pooled objects without destroying them.
  void Clear() { stack_.clear(); }

  std::size_t Count() const { return stack_.size(); }
  const std::tuple<StoredArgs...>& StoredArguments() const { return args_; }

 private:
  std::vector<T*> stack_;
  FactoryFunction factory_;
  std::tuple<StoredArgs...> args_;
};

template <typename T>
using FactoryPool = BasicFactoryPool<T>;
// The factories use A = the object template, one pool per template.
template <typename T, typename A>
using FactoryPoolWithArg = BasicFactoryPool<T, A>;
template <typename T, typename A, typename B>
using FactoryPoolWithTwoArgs = BasicFactoryPool<T, A, B>;

// Pool of plain objects. It owns what it holds, so an object cannot be pushed
// a second time while it sits in the pool.
template <typename T>
class CSObjectPool {
 public:
  using Callback = std::function<void(T&)>;

  explicit CSObjectPool(Callback onGet = nullptr, Callback onRelease = nullptr)
      : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

  std::unique_ptr<T> Get() {
    std::unique_ptr<T> obj;
    if (!stack_.empty()) {
      obj = std::move(stack_.back());
      stack_.pop_back();
    } else {
      obj = std::make_unique<T>();
    }
    if (onGet_) onGet_(*obj);
    return obj;
  }

  void Release(std::unique_ptr<T> obj) {
    if (!obj) return;
    if (onRelease_) onRelease_(*obj);
    stack_.push_back(std::move(obj));
  }

  void Clear() { stack_.clear(); }
  std::size_t Count() const { return stack_.size(); }

 private:
  std::vector<std::unique_ptr<T>> stack_;
  Callback onGet_;
  Callback onRelease_;
};

}  // namespace qv
