#pragma once
// Order-keeping compaction of a slot list. Removing an entry only blanks its
// slot (null), so indices stay valid while the list is walked; compaction
// later drops the blanks, keeps the order of the rest and hands every entry
// that moved its new index. Entries before the first blank do not move.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

template <class List, class SetIndex>
void CompactSlots(List& list, SetIndex&& setIndex) {
  std::size_t write = 0;
  while (write < list.size() && list[write]) ++write;
  for (std::size_t read = write; read < list.size(); ++read) {
    if (!list[read]) continue;
    list[write] = std::move(list[read]);
    setIndex(list[write], static_cast<std::int32_t>(write));
    ++write;
  }
  list.resize(write);
}

template <class List>
void CompactSlots(List& list) {
  CompactSlots(list, [](auto&, std::int32_t) {});
}

}  // namespace eng
