/*
 * Converts between calendar fields, 100-nanosecond ticks and the system clock. Calendar work goes
 * through a day number that is 0 on 0001-01-01, using integer arithmetic alone. The current time
 * is read through SystemNow, so a replacement clock affects NowUtc, NowLocal and the moment at
 * which LocalOffset is taken.
 */
#include "common/Ticks.h"

#include <ctime>

namespace {

std::function<std::chrono::system_clock::time_point()>& ClockOverride() {
  static std::function<std::chrono::system_clock::time_point()> clock;
  return clock;
}

std::chrono::system_clock::time_point SystemNow() {
  auto& clock = ClockOverride();
  return clock ? clock() : std::chrono::system_clock::now();
}

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, which puts the leap day last; January and February count to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
  // gives 155 / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysSince0000_03_01 = era * 146097 + doe;
  // 0001-01-01 is 306 days after 0000-03-01.
  return daysSince0000_03_01 - 306;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365, so that a leap day stays in its own year: doe
  // 1460 gives 1459 / 365 = 3, where 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

int64_t Ticks::FromCivil(const CivilTime& t) {
  int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return days * kPerDay + t.hour * kPerHour + t.minute * kPerMinute + t.second * kPerSecond +
         t.fraction;
}

CivilTime Ticks::ToCivil(int64_t ticks) {
  CivilTime t;
  int64_t days = ticks / kPerDay;
  int64_t rest = ticks % kPerDay;
  // Division truncates toward zero, so a moment before year 1 borrows a day: -1 tick becomes day
  // -1 with kPerDay - 1 ticks left.
  if (rest < 0) {
    rest += kPerDay;
    --days;
  }
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / kPerHour);
  rest %= kPerHour;
  t.minute = static_cast<int>(rest / kPerMinute);
  rest %= kPerMinute;
  t.second = static_cast<int>(rest / kPerSecond);
  t.fraction = rest % kPerSecond;
  return t;
}

int64_t Ticks::FromSystemUtc(std::chrono::system_clock::time_point moment) {
  auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
  return kUnixEpoch + sinceEpoch / 100;
}

std::chrono::system_clock::time_point Ticks::ToSystemUtc(int64_t ticks) {
  // The product must fit in 64 bits, which limits ticks to roughly 292 years either side of 1970.
  auto nanos = std::chrono::nanoseconds((ticks - kUnixEpoch) * 100);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(nanos));
}

int64_t Ticks::LocalOffset() {
  std::time_t now = std::chrono::system_clock::to_time_t(SystemNow());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC, daylight saving included: two hours ahead is 7200.
  return static_cast<int64_t>(local.tm_gmtoff) * kPerSecond;
}

int64_t Ticks::NowUtc() {
  return FromSystemUtc(SystemNow());
}

int64_t Ticks::NowLocal() {
  return NowUtc() + LocalOffset();
}

int Ticks::DayOfWeek(int64_t ticks) {
  // 0001-01-01 was a Monday.
  int64_t days = ticks / kPerDay;
  // The added 1 makes day 0 a Monday: 1970-01-01 is day 719162, and 719163 % 7 = 4, a Thursday.
  return static_cast<int>((days + 1) % 7);
}

void Ticks::SetClockForTests(std::function<std::chrono::system_clock::time_point()> clock) {
  ClockOverride() = std::move(clock);
}
