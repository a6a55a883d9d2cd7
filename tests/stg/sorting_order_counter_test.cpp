#include "stg/sorting_order_counter.h"

#include <gtest/gtest.h>

#include "engine/render/sorting_layers.h"

namespace {

using qv::SortingOrderCounter;

TEST(SortingOrderCounter, CountsPerLayerAndResetsKnownLayers) {
  EXPECT_EQ(SortingOrderCounter::NextOrder("bullet_normal"), -32768);
  EXPECT_EQ(SortingOrderCounter::NextOrder("bullet_normal"), -32767);
  EXPECT_EQ(SortingOrderCounter::NextOrder("enemy"), -32768);
  EXPECT_EQ(SortingOrderCounter::NextOrder("bullet_normal"), -32766);

  SortingOrderCounter::ResetAll();
  // A known layer was set back to the start value, so it continues one above.
  EXPECT_EQ(SortingOrderCounter::NextOrder("bullet_normal"), -32767);
  EXPECT_EQ(SortingOrderCounter::NextOrder("enemy"), -32767);
  // A layer first met after the reset starts at the start value.
  EXPECT_EQ(SortingOrderCounter::NextOrder("effect_fg"), -32768);
}

TEST(SortingOrderCounter, EmptyNameStoresNothing) {
  EXPECT_EQ(SortingOrderCounter::NextOrder(""), 0);
  EXPECT_EQ(SortingOrderCounter::NextOrder(""), 0);
  EXPECT_EQ(SortingOrderCounter::NextOrder("player_hitpoint"), -32768);
}

TEST(SortingOrderCounter, LayerNamesInRendererOrder) {
  EXPECT_EQ(qv::SortingLayerNames.front(), "bg_normal");
  EXPECT_EQ(qv::SortingLayerNames[14], "player_spell_hightlight");
  EXPECT_EQ(qv::SortingLayerNames.back(), "player_hitpoint");
  // The renderer's list is this one handed in at start-up (StgMaterials' test).
}

}  // namespace
