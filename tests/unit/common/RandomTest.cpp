/*
 * Pins the end rules of the whole-number and floating Range, and that equal seeds give equal
 * sequences.
 */
#include <gtest/gtest.h>

#include "common/Random.h"

TEST(Random, RangesFollowTheirEndRules) {
  Random random(7);
  bool sawLow = false;
  for (int i = 0; i < 20000; ++i) {
    int n = random.Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);  // the upper end is excluded
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawLow |= n == 0;
  }
  EXPECT_TRUE(sawLow);
  // With the upper end excluded, 5 to 5 holds no number; the low end comes back instead.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(1.0f, 1.0f), 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
}
