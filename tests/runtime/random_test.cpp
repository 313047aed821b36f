// The pseudo-random sequence: its start, seeding, wrapping ranges and frame seeding.
#include <gtest/gtest.h>

#include <limits>

#include <cstdint>
#include <vector>

#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

namespace {

std::vector<int> Draw(int n, int range) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(RandomGet(range));
  return out;
}

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("rnd"))); }
  void TearDown() override { HostShutdown(); }
};

TEST_F(RandomTest, UnseededSequenceStartsWithKnownValues) {
  EXPECT_EQ(Draw(5, 100), (std::vector<int>{25, 54, 34, 95, 76}));
}

TEST_F(RandomTest, SeedZeroGivesStateOfTheIncrement) {
  RandomSeed(0);
  EXPECT_EQ(RandomGet(10), 2);  // state 49297
}

TEST_F(RandomTest, RangeZeroAlwaysGivesZero) { EXPECT_EQ(Draw(4, 0), (std::vector<int>(4, 0))); }

TEST_F(RandomTest, LargeRangeWrapsInThe32BitProduct) {
  RandomSeed(0);
  const int range = 1 << 20;  // 49297 * 2^20 does not fit in 32 bits
  const std::uint32_t expected = (49297u * static_cast<std::uint32_t>(range)) / 233280u;
  const int got = RandomGet(range);
  EXPECT_EQ(static_cast<std::uint32_t>(got), expected);
  EXPECT_LT(got, static_cast<int>((49297.0 * range) / 233280.0));
}

TEST_F(RandomTest, ResultsStayWithinTheRange) {
  for (int range : {1, 2, 7, 100, 18000}) {
    for (int v : Draw(200, range)) {
      ASSERT_GE(v, 0);
      ASSERT_LT(v, range);
    }
  }
}

// Past 18411 the product wraps, as documented, but a result never exceeds the largest 32-bit
// product over the modulus (18411), so it stays below every range above that, and negative
// ranges (used unsigned) give results from 0 to 18411 too.
TEST_F(RandomTest, RangesPastTheWrapStayBelowTheirRangeAndTheCeiling) {
  constexpr int kCeiling = 18411;
  for (int range : {18411, 18412, 18413, 100000, 1 << 30, std::numeric_limits<int>::max(), -1,
                    -18412, std::numeric_limits<int>::min()}) {
    for (int v : Draw(2000, range)) {
      ASSERT_GE(v, 0) << range;
      ASSERT_LE(v, kCeiling) << range;
      if (range > 0) {
        ASSERT_LT(v, range);
      }
    }
  }
}

TEST(RandomRestart, FreshRuntimeAndFrameSeedRepeatTheSequence) {
  std::vector<int> runs[2];
  for (auto& run : runs) {
    ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("rnd-restart")));
    HostRunFrames(7);
    RandomSeedFromFrame();
    run = Draw(6, 1000);
    HostShutdown();
  }
  EXPECT_EQ(runs[0], runs[1]);
  ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("rnd-restart")));
  EXPECT_EQ(RandomGet(100), 25) << "a restarted runtime starts the generator again";
  HostShutdown();
}

}  // namespace
