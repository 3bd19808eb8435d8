#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class CloudManager;
class Text;

// The game's clocks: timed rewards that refill (daily and hourly bags and spins, coins for an ad,
// the daily free Targets), the leaderboard week, and the once-a-second check the bag slots'
// countdowns follow. Refill moments are kept in the player's "Timers" map and cached here, so
// the check reads no player data. Nothing refills while a match is being played.
class TimersManager : public Behaviour {
 public:
  // The ports must outlive the manager; their match tells whether a match is being played.
  explicit TimersManager(const ManagerPorts& ports);
  ~TimersManager() override;

  // The one timers manager of the running game, or nullptr.
  static TimersManager* instance;

  // Reloads the cache whenever the cloud manager has loaded the player's data.
  void Subscribe(CloudManager& cloud);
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
  // A timer event: "Ready" refills a kind and announces it (other actions are the bag slots').
  void HandleTimer(std::string_view name, std::string_view action, float seconds);
  // Whole seconds until a kind refills ("FreeTargets", "ClubBag", "AdSpinner", "FreeSpinner");
  // 0 when passed or for other names.
  int32_t GetTimeLeft(std::string_view name) const;
  // The once-a-second check: refills and countdown texts; announced to the bag slots first.
  void TimersUpdateLoop();

  // The once-a-second check ran (signed in, data loaded, no match on), at this local moment in
  // ticks; the bag slots count down with it.
  Signal<int64_t> timersChecked;
  // A kind was refilled ("FreeSpinner", "AdSpinner", ...): the store redraws.
  Signal<std::string_view> timerReady;

  // Seconds from a local moment to the next local midnight, and to the next full hour.
  static int64_t SecondsToMidnight(int64_t localTicks);
  static int64_t SecondsToHour(int64_t localTicks);
  // Seconds from a UTC moment to the next Monday 00:00 UTC (a week on a Monday).
  static int64_t SecondsToWeekEnd(int64_t utcTicks);

  // The seven kinds, in their order, and their cached refill moments.
  std::vector<std::string> miscTimerTypes;
  std::vector<int64_t> miscTimerCachedTicks;
  // The countdown texts, when the scene has them.
  Text* storeSpinnerTimerText = nullptr;
  Text* spinnerScreenSpinnerTimerText = nullptr;
  Text* leaderboardsResetTimerText = nullptr;
  // Whole seconds the server's clock is ahead of the device's UTC clock.
  int64_t leaderboardSecondDifference = 0;

 private:
  Sequence UpdateLoop();
  void Refill(std::string_view kind, int64_t now, int64_t secondsToNext);

  const ManagerPorts& ports_;
  Connection loaded_;
};
