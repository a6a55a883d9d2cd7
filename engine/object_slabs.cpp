#include <cassert>
#include <new>

#include "engine/object.h"

namespace eng {

// Every object block starts with the slab it was cut from (null: the heap),
// padded so the object keeps the heap's 16-byte alignment.
struct ObjectSlabs::Slab {
  std::size_t live = 1;  // the objects in it, plus one while the slabs cut from it
  std::size_t used = 0;
  std::size_t capacity = 0;
};

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = kAlign;
constexpr std::size_t kSlabHead = 32;  // the Slab, rounded up to the alignment

thread_local ObjectSlabs* tOpen = nullptr;
std::size_t slabsHeld = 0;

std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

template <class SlabT>
void Release(SlabT* slab) {
  if (--slab->live > 0) return;
  --slabsHeld;
  ::operator delete(static_cast<void*>(slab));
}
}  // namespace

ObjectSlabs::ObjectSlabs(std::size_t slabBytes) : slabBytes_(slabBytes < 4096 ? 4096 : slabBytes) {}

ObjectSlabs::~ObjectSlabs() {
  assert(tOpen != this);
  if (current_) Release(current_);
}

ObjectSlabs::Scope::Scope(ObjectSlabs& slabs) : previous_(tOpen) { tOpen = &slabs; }
ObjectSlabs::Scope::~Scope() { tOpen = previous_; }

std::size_t ObjectSlabs::SlabsHeld() { return slabsHeld; }

void* ObjectSlabs::Allocate(std::size_t size) {
  const std::size_t block = kHeader + RoundUp(size);
  // Big objects would waste most of a slab.
  if (block > slabBytes_ / 4) return nullptr;
  if (!current_ || current_->used + block > current_->capacity) {
    static_assert(sizeof(Slab) <= kSlabHead);
    void* memory = ::operator new(kSlabHead + slabBytes_);
    Slab* fresh = new (memory) Slab;
    fresh->capacity = slabBytes_;
    ++slabsHeld;
    ++slabsMade_;
    if (current_) Release(current_);
    current_ = fresh;
  }
  unsigned char* start = reinterpret_cast<unsigned char*>(current_) + kSlabHead + current_->used;
  current_->used += block;
  ++current_->live;
  *reinterpret_cast<Slab**>(start) = current_;
  return start + kHeader;
}

void* Object::operator new(std::size_t size) {
  if (ObjectSlabs* open = tOpen)
    if (void* p = open->Allocate(size)) return p;
  unsigned char* start = static_cast<unsigned char*>(::operator new(kHeader + size));
  *reinterpret_cast<ObjectSlabs::Slab**>(start) = nullptr;
  return start + kHeader;
}

void Object::operator delete(void* block) {
  if (!block) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
  ObjectSlabs::Slab* slab = *reinterpret_cast<ObjectSlabs::Slab**>(start);
  if (slab)
    Release(slab);
  else
    ::operator delete(static_cast<void*>(start));
}

}  // namespace eng
