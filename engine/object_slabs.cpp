#include <algorithm>
#include <cassert>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/object.h"

namespace eng {

// Every object block starts with the slab it was cut from (null: the heap),
// padded so the object keeps the heap's 16-byte alignment. In a slab each
// object starts on a cache line: the fields a walk reads then sit on as few
// lines as their offsets say.
struct ObjectSlabs::Slab {
  std::size_t live = 1;  // the objects in it, plus one while the slabs cut from it
  std::size_t used = 0;
  std::size_t capacity = 0;
  std::size_t alignment = 0;  // what it was allocated with
};

namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = kAlign;
constexpr std::size_t kLine = 64;
constexpr std::size_t kSlabHead = kLine;  // the Slab, rounded up to a line
// Each slab a pool goes on to is twice the last, up to one huge page: a
// hundred thousand pooled bullets then span a hundred pages instead of
// fifty thousand, and a walk out of memory order stops missing the TLB.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

thread_local ObjectSlabs* tOpen = nullptr;
std::size_t slabsHeld = 0;

std::size_t RoundUp(std::size_t n, std::size_t to = kAlign) { return (n + to - 1) & ~(to - 1); }

template <class SlabT>
void Release(SlabT* slab) {
  if (--slab->live > 0) return;
  --slabsHeld;
  const std::size_t alignment = slab->alignment;
  ::operator delete(static_cast<void*>(slab), std::align_val_t(alignment));
}
}  // namespace

ObjectSlabs::ObjectSlabs(std::size_t slabBytes) : slabBytes_(slabBytes < 4096 ? 4096 : slabBytes) {}

// The room after the head in the next slab.
std::size_t ObjectSlabs::NextCapacity() const {
  if (!current_) return slabBytes_;
  return std::max(slabBytes_, std::min(2 * current_->capacity + kSlabHead, kHugePage) - kSlabHead);
}

ObjectSlabs::~ObjectSlabs() {
  assert(tOpen != this);
  if (current_) Release(current_);
}

ObjectSlabs::Scope::Scope(ObjectSlabs& slabs) : previous_(tOpen) { tOpen = &slabs; }
ObjectSlabs::Scope::~Scope() { tOpen = previous_; }

std::size_t ObjectSlabs::SlabsHeld() { return slabsHeld; }

void* ObjectSlabs::Allocate(std::size_t size) {
  // Big objects would waste most of a slab.
  if (kLine + RoundUp(size) > slabBytes_ / 4) return nullptr;
  // The object on the first line after its header.
  auto placeAfter = [](std::size_t used) { return RoundUp(used + kHeader, kLine); };
  if (!current_ || placeAfter(current_->used) + RoundUp(size) > current_->capacity) {
    static_assert(sizeof(Slab) <= kSlabHead);
    const std::size_t capacity = NextCapacity();
    const bool huge = kSlabHead + capacity == kHugePage;
    const std::size_t alignment = huge ? kHugePage : kLine;
    void* memory = ::operator new(kSlabHead + capacity, std::align_val_t(alignment));
#if defined(__linux__)
    if (huge) madvise(memory, kHugePage, MADV_HUGEPAGE);  // only a hint: if refused, the slab works as it is
#endif
    Slab* fresh = new (memory) Slab;
    fresh->capacity = capacity;
    fresh->alignment = alignment;
    ++slabsHeld;
    ++slabsMade_;
    if (current_) Release(current_);
    current_ = fresh;
  }
  const std::size_t at = placeAfter(current_->used);
  unsigned char* object = reinterpret_cast<unsigned char*>(current_) + kSlabHead + at;
  current_->used = at + RoundUp(size);
  ++current_->live;
  *reinterpret_cast<Slab**>(object - kHeader) = current_;
  return object;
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
