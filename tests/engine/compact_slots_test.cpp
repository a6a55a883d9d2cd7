/*
 * Checks that CompactSlots takes the null entries out of a vector in place, keeps the order of the
 * others and reports a new index for each entry that moved. Layout strings such as "a-b--c" are
 * turned into slots, compacted, and read back as text.
 */
#include "engine/compact_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

struct Entry {
  char name;
  std::int32_t index;
};

// Slots as text: a name per entry, '-' for a blank.
std::vector<Entry*> Slots(std::vector<Entry>& pool, const std::string& layout) {
  std::vector<Entry*> slots;
  for (char c : layout) {
    if (c == '-') {
      slots.push_back(nullptr);
    } else {
      pool.push_back({c, static_cast<std::int32_t>(slots.size())});
      // Left null for now: the pool may reallocate while it grows, which would leave earlier
      // pointers dangling. The loop below fills in the addresses once the pool is complete.
      slots.push_back(nullptr);
    }
  }
  for (Entry& e : pool) slots[static_cast<std::size_t>(e.index)] = &e;
  return slots;
}

TEST(CompactSlots, DropsBlanksKeepsOrderAndRewritesTheMovedIndices) {
  const struct {
    const char* layout;
    const char* kept;
    int moved;  // setIndex calls
  } cases[] = {
      {"", "", 0},        {"---", "", 0},       {"abc", "abc", 0},     {"ab--", "ab", 0},
      {"-abc", "abc", 3}, {"a-b--c", "abc", 2}, {"ab-c-d", "abcd", 2},
  };
  for (const auto& c : cases) {
    std::vector<Entry> pool;
    pool.reserve(8);
    std::vector<Entry*> slots = Slots(pool, c.layout);
    int moved = 0;
    // Called just for entries that change place. In "a-b--c", a stays at 0, b goes from 2 to 1 and
    // c from 5 to 2, so moved ends at 2.
    CompactSlots(slots, [&](Entry* e, std::int32_t index) {
      e->index = index;
      ++moved;
    });
    std::string kept;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      ASSERT_NE(slots[i], nullptr) << c.layout;
      kept += slots[i]->name;
      EXPECT_EQ(slots[i]->index, static_cast<std::int32_t>(i)) << c.layout << " " << slots[i]->name;
    }
    EXPECT_EQ(kept, c.kept) << c.layout;
    EXPECT_EQ(moved, c.moved) << c.layout;
  }

  // Owning entries move rather than copy; the list without an index works too.
  std::vector<std::unique_ptr<int>> owned;
  owned.push_back(nullptr);
  owned.push_back(std::make_unique<int>(7));
  owned.push_back(nullptr);
  owned.push_back(std::make_unique<int>(8));
  CompactSlots(owned);
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(*owned[0], 7);
  EXPECT_EQ(*owned[1], 8);
}

}  // namespace
}  // namespace eng
