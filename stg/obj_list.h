#pragma once
// One kind's list of the stage's object controller and the walk over its
// hit bounds. Apart from the controller (stg/obj_controller.h), so the object
// kinds that take a list in their hit tests do not depend on the controller
// or the table of kinds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stg/flight.h"
#include "stg/hit_bound.h"

namespace qv {

// One kind's list: entries (null where removed this step), the bound of
// each entry's hit shape, the number of slots blanked since the last
// compaction and the number of live entries.
template <typename T>
struct ObjList {
  std::vector<T*> items;
  // Beside items, slot for slot.
  std::vector<HitBound> bounds;
  // Beside them too, in a list that lets its objects fly.
  std::vector<Flight> flights;
  bool flies = false;
  std::int32_t removedCount = 0;
  std::int32_t liveCount = 0;

  std::size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  T* operator[](std::size_t i) const { return items[i]; }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
};

// Calls fn(obj) in list order for every entry whose hit bound may meet the
// area, over the slots the list has when the walk starts; fn returns true to
// stop. The walk reads the bounds only, so it suits the long lists.
template <typename T, typename Fn>
void ForEachNear(const ObjList<T>& list, const HitBound& area, Fn&& fn) {
  const std::size_t count = list.items.size();
  if (!(area.reach >= 0.0f)) return;
  const HitBound* bounds = list.bounds.data();
  if (area.reach == HitBound::kAlways) {
    for (std::size_t i = 0; i < count; ++i)
      if (bounds[i].reach >= 0.0f)
        if (T* obj = list.items[i])
          if (fn(obj)) return;
    return;
  }
  // MayMeet with the area's side hoisted out of the loop.
  for (std::size_t i = 0; i < count; ++i) {
    if (!HitBound::Reaches(bounds[i], area)) continue;
    if (T* obj = list.items[i])
      if (fn(obj)) return;
  }
}

}  // namespace qv
