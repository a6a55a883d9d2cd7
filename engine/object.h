#pragma once
// Base of every engine object (scene objects and components), and the
// generation-checked reference that reads as absent once its object is gone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

template <class T>
class ObjectList;

namespace detail {
// Whole objects being destroyed at once right now (nested calls count).
inline int treeDestroysRunning = 0;
}  // namespace detail

// What an object is, so hot engine paths can cast without RTTI.
enum class ObjectKind : std::uint8_t { Other, GameObject, Component, Behaviour };

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // From the slabs of the ObjectSlabs scope open on this thread, else from
  // the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Unique for the life of the process; never reused.
  std::uint64_t GetInstanceId() const { return (std::uint64_t(gen_) << 32) | slot_; }

  // True once Destroy was called (the object may live until the end of the
  // frame), and for everything on and under an object while it is destroyed.
  bool IsDestroying() const { return destroying_ || (detail::treeDestroysRunning > 0 && InDestroyedTree()); }

  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return gen_; }
  ObjectKind Kind() const { return kind_; }

 protected:
  Object();
  // Set by the constructors of the engine's base classes.
  ObjectKind kind_ = ObjectKind::Other;

 private:
  friend class World;
  template <class T>
  friend class ObjectList;
  bool InDestroyedTree() const;
  std::string name_;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
  bool destroying_ = false;
  std::int32_t listSlot_ = -1;  // place in its parent's list of children
};

// Storage that keeps objects made together next to each other, in the order
// they were made: every Object made while a Scope is open on this thread is
// cut from the current slab. Each new slab is twice the last, up to one huge
// page (2 MiB, on its boundary). A pool opens one around making an instance, so
// an instance's object and components share a few cache lines and the
// instances of one pool follow each other in memory. A slab goes back to the
// heap once its last object is deleted and the slabs have moved on (or are
// gone). Main thread only.
class ObjectSlabs {
 public:
  explicit ObjectSlabs(std::size_t slabBytes = 256 * 1024);
  ~ObjectSlabs();
  ObjectSlabs(const ObjectSlabs&) = delete;
  ObjectSlabs& operator=(const ObjectSlabs&) = delete;

  class Scope {
   public:
    explicit Scope(ObjectSlabs& slabs);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ObjectSlabs* previous_;
  };

  // Slabs made so far.
  std::size_t SlabsMade() const { return slabsMade_; }
  // Slabs of all ObjectSlabs not yet given back to the heap.
  static std::size_t SlabsHeld();

 private:
  friend class Object;
  struct Slab;
  void* Allocate(std::size_t size);
  std::size_t NextCapacity() const;

  Slab* current_ = nullptr;
  std::size_t slabBytes_;
  std::size_t slabsMade_ = 0;
};

namespace detail {
// Resolves a (slot, generation) pair to the live object, or null.
Object* ResolveHandle(std::uint32_t slot, std::uint32_t gen);
}  // namespace detail

// Weak reference to an Object or Component. Never dangles: once the object is
// destroyed, Get() returns null. Cheap to copy; main thread only.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) {
      slot_ = p->HandleSlot();
      gen_ = p->HandleGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    if (gen_ == 0) return nullptr;
    return static_cast<T*>(detail::ResolveHandle(slot_, gen_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { slot_ = gen_ = 0; }

  // Identity comparison: two refs to the same (possibly dead) object are equal.
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

// Liveness test for a raw pointer kept across frames is impossible; hold a Ref.
template <typename T>
bool IsAlive(const Ref<T>& r) {
  return r.IsAlive();
}

}  // namespace eng
