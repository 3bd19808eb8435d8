/*
 * Checks the conversion between calendar dates and ticks counted from 0001-01-01, in both
 * directions, and the clock hook. Dates go through FromCivil and back through ToCivil, and the
 * clock test fixes the present at a known moment.
 */
#include <gtest/gtest.h>

#include "common/Ticks.h"

TEST(Ticks, KnownDatesGiveKnownCounts) {
  EXPECT_EQ(Ticks::FromCivil({1, 1, 1}), 0);
  EXPECT_EQ(Ticks::FromCivil({1970, 1, 1}), Ticks::kUnixEpoch);
  // 2000-01-01 00:00 is 630,822,816,000,000,000 ticks.
  EXPECT_EQ(Ticks::FromCivil({2000, 1, 1}), 630'822'816'000'000'000);
  EXPECT_EQ(Ticks::FromCivil({2024, 2, 29, 12, 30, 15, 5}),
            Ticks::FromCivil({2024, 2, 29}) + 12 * Ticks::kPerHour + 30 * Ticks::kPerMinute +
                15 * Ticks::kPerSecond + 5);
}

TEST(Ticks, CivilRoundTripAndWeekday) {
  for (CivilTime t : {CivilTime{1, 1, 1}, CivilTime{1999, 12, 31, 23, 59, 59, 9'999'999},
                      CivilTime{2024, 2, 29, 8}, CivilTime{2026, 12, 22, 23, 58, 1}}) {
    CivilTime back = Ticks::ToCivil(Ticks::FromCivil(t));
    EXPECT_EQ(back.year, t.year);
    EXPECT_EQ(back.month, t.month);
    EXPECT_EQ(back.day, t.day);
    EXPECT_EQ(back.hour, t.hour);
    EXPECT_EQ(back.second, t.second);
    EXPECT_EQ(back.fraction, t.fraction);
  }
  EXPECT_EQ(Ticks::DayOfWeek(Ticks::FromCivil({2026, 12, 22})), 2);  // a Tuesday
  EXPECT_EQ(Ticks::DayOfWeek(0), 1);                                 // 0001-01-01, a Monday
}

TEST(Ticks, ClockCanBeReplacedAndSystemTimesConvert) {
  // 86,400 seconds is one day after the Unix epoch, hence kUnixEpoch + kPerDay below.
  auto moment = std::chrono::system_clock::time_point(std::chrono::seconds(86400));
  Ticks::SetClockForTests([moment] { return moment; });
  EXPECT_EQ(Ticks::NowUtc(), Ticks::kUnixEpoch + Ticks::kPerDay);
  EXPECT_EQ(Ticks::NowLocal() - Ticks::NowUtc(), Ticks::LocalOffset());
  // The hook is set through a static call, so a replacement left in place would still be there for
  // later tests in the same process.
  Ticks::SetClockForTests({});
  EXPECT_EQ(Ticks::ToSystemUtc(Ticks::FromSystemUtc(moment)), moment);
}
