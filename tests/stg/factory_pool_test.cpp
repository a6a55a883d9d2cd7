/*
 * Runs the pools with factories that record what they make, so that a test can tell a reused
 * object from a new one. Maker owns each Thing and gives the pool only a raw pointer, so it is
 * declared before the pool and outlives it. The pointer pools are checked for refused releases,
 * reuse order and a null factory result, the owning pool for its callbacks.
 */
#include "stg/factory_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

struct Thing : IPoolable {
  explicit Thing(std::string from) : madeFrom(std::move(from)) {}
  bool GetInPool() const override { return inPool; }
  void SetInPool(bool v) override { inPool = v; }
  std::string madeFrom;
  bool inPool = true;  // proves Get clears it
};

// Owns what the factory functions make.
struct Maker {
  // The returned pointer stays valid when the vector grows, because it points at the heap object
  // and not at the unique_ptr.
  Thing* Make(const std::string& from) {
    made.push_back(std::make_unique<Thing>(from));
    return made.back().get();
  }
  std::vector<std::unique_ptr<Thing>> made;
};

TEST(FactoryPool, DoubleReleaseIsRefusedSoAnObjectIsHandedOutOnce) {
  Maker maker;
  FactoryPool<Thing> pool([&] { return maker.Make("none"); });
  Thing* a = pool.Get();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->GetInPool());
  EXPECT_TRUE(pool.Release(a));
  EXPECT_FALSE(pool.Release(a));
  EXPECT_FALSE(pool.Release(nullptr));
  // The refused second release left a single copy of a, so this Get empties the pool and the next
  // one has to call the factory.
  EXPECT_EQ(pool.Get(), a);
  Thing* fresh = pool.Get();
  EXPECT_NE(fresh, a);
  EXPECT_EQ(maker.made.size(), 2u);
}

TEST(FactoryPool, ReuseIsLastInFirstOutPerTemplate) {
  Maker maker;
  // The factories keep one pool per template.
  FactoryPoolWithArg<Thing, std::string> rice([&](const std::string& t) { return maker.Make(t); }, "rice");
  FactoryPoolWithArg<Thing, std::string> star([&](const std::string& t) { return maker.Make(t); }, "star");
  Thing* r1 = rice.Get();
  Thing* r2 = rice.Get();
  Thing* s1 = star.Get();
  EXPECT_EQ(r1->madeFrom, "rice");
  EXPECT_EQ(s1->madeFrom, "star");
  rice.Release(r1);
  rice.Release(r2);
  star.Release(s1);
  EXPECT_EQ(rice.Get(), r2);
  EXPECT_EQ(rice.Get(), r1);
  EXPECT_EQ(star.Get(), s1);
  EXPECT_EQ(rice.Get()->madeFrom, "rice");  // empty again: a new one of its template
  // An object out of one pool cannot go into another while it is pooled.
  rice.Release(r1);
  EXPECT_FALSE(star.Release(r1));
}

TEST(FactoryPool, NullFromTheFactoryIsPassedThrough) {
  FactoryPoolWithTwoArgs<Thing, int, int> pool([](int, int) -> Thing* { return nullptr; }, 1, 2);
  EXPECT_EQ(pool.Get(), nullptr);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0u);
}

TEST(CSObjectPool, CallbacksAndReuse) {
  int gets = 0, releases = 0;
  CSObjectPool<std::vector<int>> pool([&](std::vector<int>&) { ++gets; },
                                      [&](std::vector<int>& v) {
                                        ++releases;
                                        v.clear();
                                      });
  auto v = pool.Get();
  v->push_back(3);
  // Taken before the move, which leaves v null.
  auto* raw = v.get();
  pool.Release(std::move(v));
  auto again = pool.Get();
  EXPECT_EQ(again.get(), raw);
  EXPECT_TRUE(again->empty());
  // The get callback runs for the newly made vector as well as for the reused one.
  EXPECT_EQ(gets, 2);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace qv
