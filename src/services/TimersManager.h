#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

class Text;

// The game's clocks: timed rewards that refill (daily and hourly bags and spins, coins for an ad,
// the daily free Targets), the bag slots' opening countdowns, the leaderboard week, and the
// duration texts the whole game shows. Refill moments are kept in the player's "Timers" map and
// cached here, so the once-a-second check reads no player data.
class TimersManager : public Behaviour {
 public:
  TimersManager();
  ~TimersManager() override;

  // The one timers manager of the running game, or nullptr.
  static TimersManager* instance;

  // Starts the once-a-second check.
  void Start() override;

  // The player data was loaded: the timers reload what they cache of it.
  void SubLoaded();
  // Keeps how many whole seconds the server's UTC clock (in ticks) is ahead of ours.
  void CalculateLeaderboardTimeDifference(int64_t serverMomentUtc);

  // A stored value of a timed reward ("Time" or "Amount"); 0 when absent.
  int64_t GetMiscTimerInfo(std::string_view kind, std::string_view info) const;
  // Stores a value of a timed reward and reloads the cache (unknown kinds or words: logged).
  void SetMiscTimerInfo(std::string_view kind, std::string_view info, int64_t value);
  // Uses one of a timed reward, never below 0.
  void ConsumeMiscTimer(std::string_view kind);
  // The cached refill moment of a kind; 0 (logged) for an unknown kind.
  int64_t GetCachedTicks(std::string_view kind) const;
  // Reloads the cache from the stored refill moments.
  void SetCachedTicks();
  // Reads the bag slots' opening moments and which slots are opening.
  void BagInfoReceived();
  // A timer event: "Ready" refills a kind, "Start"/"End" begin and finish a bag slot's opening.
  void HandleTimer(std::string_view name, std::string_view action, float seconds);
  // Whole seconds until a kind refills or a bag slot opens ("BagSlot": the shown slot); 0 when
  // passed or for other names.
  int32_t GetTimeLeft(std::string_view name) const;
  // A duration as the player reads it ("1d 1h ", "1h 2m 5s", "42s"); limited drops the seconds
  // The once-a-second check: refills, bag countdowns and countdown texts.
  void TimersUpdateLoop();

  // Seconds from a local moment to the next local midnight, and to the next full hour.
  static int64_t SecondsToMidnight(int64_t localTicks);
  static int64_t SecondsToHour(int64_t localTicks);
  // Seconds from a UTC moment to the next Monday 00:00 UTC (a week on a Monday).
  static int64_t SecondsToWeekEnd(int64_t utcTicks);

  // The seven kinds, in their order, and their cached refill moments.
  std::vector<std::string> miscTimerTypes;
  std::vector<int64_t> miscTimerCachedTicks;
  // Each bag slot's opening: when it finishes and whether it is counting down.
  std::array<int64_t, 4> bagSlotTimerGoalTicks{};
  std::array<bool, 4> bagSlotTimerActive{};
  // The countdown texts, when the scene has them.
  std::array<Text*, 4> bagSlotTimerText{};
  Text* storeSpinnerTimerText = nullptr;
  Text* spinnerScreenSpinnerTimerText = nullptr;
  Text* leaderboardsResetTimerText = nullptr;
  Text* bagInfoScreenTimerText = nullptr;
  // Whole seconds the server's clock is ahead of the device's UTC clock.
  int64_t leaderboardSecondDifference = 0;

  // Number of times SubLoaded ran, and of checks that ran their whole pass.
  int subLoadedCount = 0;
  int passes = 0;

 private:
  Sequence UpdateLoop();
  int SlotOf(std::string_view name) const;
  void Refill(std::string_view kind, int64_t now, int64_t secondsToNext);
};
