/*
 * Exercises a store of integer variables keyed by number, in which one reserved value stands for a
 * missing variable. Cases fill a slot through Set or Apply, then read it back through Get, Compare
 * or Contains. The reserved value shapes the rest: absent slots read as it, and arithmetic stops
 * short of it.
 */
#include "barrage/object_variables.h"

#include <gtest/gtest.h>

namespace {

using qv::CompareType;
using qv::EventActionType;
using qv::ObjectVariables;

TEST(ObjectVariables, MissingVariablesTakeTheValueWhateverTheOperation) {
  ObjectVariables vars;
  EXPECT_EQ(vars.Get(1), ObjectVariables::MissingValue);
  vars.Apply(1, EventActionType::Increase, 3);
  EXPECT_EQ(vars.Get(1), 3);
  vars.Apply(2, EventActionType::Decrease, 5);
  EXPECT_EQ(vars.Get(2), 5);  // not -5

  vars.Set(3, 4);
  vars.Apply(3, EventActionType::Increase, 3);
  EXPECT_EQ(vars.Get(3), 7);
  vars.Set(3, 4);
  vars.Apply(3, EventActionType::Decrease, 3);
  EXPECT_EQ(vars.Get(3), 1);
  // 9 matches no operation, so the value stays 1 instead of becoming 101 or -99.
  vars.Apply(3, static_cast<EventActionType>(9), 100);
  EXPECT_EQ(vars.Get(3), 1);

  // Holding the missing value counts as missing.
  vars.Set(4, ObjectVariables::MissingValue);
  // Between two ordinary numbers exactly one of these would hold.
  for (CompareType op : {CompareType::Equal, CompareType::Greater, CompareType::Less})
    EXPECT_FALSE(vars.Compare(4, op, 0));
  vars.Apply(4, EventActionType::Decrease, 6);
  EXPECT_EQ(vars.Get(4), 6);
}

TEST(ObjectVariables, Comparisons) {
  ObjectVariables vars;
  EXPECT_FALSE(vars.Compare(9, CompareType::Less, 100));
  vars.Set(9, 10);
  EXPECT_TRUE(vars.Compare(9, CompareType::Equal, 10));
  EXPECT_TRUE(vars.Compare(9, CompareType::Greater, 9));
  EXPECT_TRUE(vars.Compare(9, CompareType::Less, 11));
  EXPECT_FALSE(vars.Compare(9, static_cast<CompareType>(3), 10));
  EXPECT_TRUE(vars.Contains(9));
  vars.Remove(9);
  EXPECT_FALSE(vars.Contains(9));
  vars.Set(1, 1);
  vars.Clear();
  EXPECT_FALSE(vars.Contains(1));
}

TEST(ObjectVariables, ArithmeticSaturatesWithoutBecomingMissing) {
  ObjectVariables vars;
  vars.Set(1, 2147483600);
  vars.Apply(1, EventActionType::Increase, 1000);
  // The true sum, 2147484600, is past the 32-bit range, so it stops one below the missing value.
  EXPECT_EQ(vars.Get(1), ObjectVariables::MissingValue - 1);
  EXPECT_TRUE(vars.Compare(1, CompareType::Greater, 0));
  vars.Set(2, -2147483600);
  vars.Apply(2, EventActionType::Decrease, 1000);
  EXPECT_EQ(vars.Get(2), -2147483647 - 1);
  vars.Set(3, 0);
  // Taking away the lowest int adds 2147483648, which a 32-bit negation cannot hold.
  vars.Apply(3, EventActionType::Decrease, -2147483647 - 1);
  EXPECT_EQ(vars.Get(3), ObjectVariables::MissingValue - 1);
}

}  // namespace
