#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// A calendar moment, broken down.
struct CivilTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t fraction = 0;  // ticks below one second, 0..9,999,999
};

// Moments as ticks: a 64-bit count of 100-nanosecond intervals since 00:00 on 1 January of year 1.
// Stored moments use the device's local wall clock; the server's time is UTC.
class Ticks {
 public:
  static constexpr int64_t kPerSecond = 10'000'000;
  static constexpr int64_t kPerMinute = 60 * kPerSecond;
  static constexpr int64_t kPerHour = 60 * kPerMinute;
  static constexpr int64_t kPerDay = 24 * kPerHour;
  // Ticks at 1970-01-01 00:00, the start of Unix time.
  static constexpr int64_t kUnixEpoch = 621'355'968'000'000'000;

  // The ticks of a calendar moment (no time zone applied).
  static int64_t FromCivil(const CivilTime& time);
  // The calendar moment of a tick count.
  static CivilTime ToCivil(int64_t ticks);
  // The ticks of a system clock moment, as UTC.
  static int64_t FromSystemUtc(std::chrono::system_clock::time_point moment);
  // The system clock moment of UTC ticks.
  static std::chrono::system_clock::time_point ToSystemUtc(int64_t ticks);
  // Now, on the device's local wall clock.
  static int64_t NowLocal();
  // Now, in UTC.
  static int64_t NowUtc();
  // The local clock's offset from UTC right now, in ticks.
  static int64_t LocalOffset();
  // Day of the week of a tick count: 0 Sunday .. 6 Saturday.
  static int DayOfWeek(int64_t ticks);
  // Ticks to seconds as a floating number.
  static double ToSeconds(int64_t ticks) { return static_cast<double>(ticks) / kPerSecond; }

  // Replaces the system clock (tests and the headless runner); an empty function restores it.
  static void SetClockForTests(std::function<std::chrono::system_clock::time_point()> clock);
};
