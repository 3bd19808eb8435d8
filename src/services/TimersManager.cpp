/*
 * Refills the timed rewards and writes the countdown texts from a loop that runs once a second.
 * Each kind has a stored refill moment ("Time") and a count ("Amount"); a kind is due when the
 * local clock passes its cached moment, and Refill then stores the next moment and resets the
 * count. Writes go through SetMiscTimerInfo, which reloads the cache afterwards, so checks later
 * in the same pass see the new moments. The checks wait until the player is signed in, the data is
 * loaded and no match is on.
 */
#include "services/TimersManager.h"

#include <algorithm>

#include "common/Log.h"
#include "common/Ticks.h"
#include "game/MatchProgress.h"
#include "game/TimeText.h"
#include "platform/engine/Text.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

TimersManager* TimersManager::instance = nullptr;

namespace {
constexpr int64_t kSecond = Ticks::kPerSecond;
constexpr int64_t kCoinsAdSeconds = 30 * 60;

// The amount a kind refills to.
int64_t RefillAmount(std::string_view kind) {
  if (kind == "FreeSpinner") return 5;
  if (kind == "AdSpinner") return 3;
  if (kind == "AdBag") return 2;
  return 1;
}

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

// The two lists are matched by index, so the 7 must equal the number of kinds named here. Zeros
// stand until the player's data is loaded.
TimersManager::TimersManager(const ManagerPorts& ports)
    : miscTimerTypes{"ClubBag", "FreeTargets", "FreeSpinner", "AdSpinner",
                     "CoinsAd", "AdBag",       "FreeBag"},
      miscTimerCachedTicks(7, 0),
      ports_(ports) {
  instance = this;
}

TimersManager::~TimersManager() {
  if (instance == this) instance = nullptr;
}

void TimersManager::Subscribe(CloudManager& cloud) {
  loaded_ = cloud.playerDataLoaded.Connect([this] { SubLoaded(); });
}

void TimersManager::Start() {
  StartSequence("TimersUpdateLoop", UpdateLoop());
}

Sequence TimersManager::UpdateLoop() {
  for (;;) {
    TimersUpdateLoop();
    co_await Wait(1.0f);
  }
}

void TimersManager::SubLoaded() {
  SetCachedTicks();
}

void TimersManager::CalculateLeaderboardTimeDifference(int64_t serverMomentUtc) {
  // Whole seconds, cut towards zero: a server 90.7 seconds ahead gives 90, and one behind gives a
  // negative number.
  leaderboardSecondDifference = (serverMomentUtc - Ticks::NowUtc()) / kSecond;
}

int64_t TimersManager::GetMiscTimerInfo(std::string_view kind, std::string_view info) const {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return 0;
  const DataValue timers = cloud->Read(DataManager::timersKey);
  const DataMap* map = timers.AsMap();
  const DataMap* entry = map ? data::FindMap(*map, kind) : nullptr;
  return entry ? data::Int64(*entry, info) : 0;
}

void TimersManager::SetMiscTimerInfo(std::string_view kind, std::string_view info, int64_t value) {
  // Only the listed kinds have a cache slot, so another name is turned away before anything is
  // written.
  if (std::find(miscTimerTypes.begin(), miscTimerTypes.end(), kind) == miscTimerTypes.end()) {
    Log::Info("Unexpected timer type " + std::string(kind));
    return;
  }
  if (info != "Time" && info != "Amount") {
    Log::Info("Unexpected info type " + std::string(info));
    return;
  }
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  const DataValue stored = cloud->Read(DataManager::timersKey);
  // Works on a copy of the whole map and replaces one value, so the other kinds, and this kind's
  // other value, survive the write. A player without timers starts from an empty map.
  DataMap timers = stored.AsMap() ? *stored.AsMap() : DataMap();
  DataMap entry = data::MapOrEmpty(timers, kind);
  entry[std::string(info)] = value;
  timers[std::string(kind)] = std::move(entry);
  cloud->Write(DataManager::timersKey, std::move(timers));
  SetCachedTicks();
}

void TimersManager::ConsumeMiscTimer(std::string_view kind) {
  // A count of 3 becomes 2; 0, or a kind not stored yet, is written as 0.
  SetMiscTimerInfo(kind, "Amount", std::max<int64_t>(0, GetMiscTimerInfo(kind, "Amount") - 1));
}

int64_t TimersManager::GetCachedTicks(std::string_view kind) const {
  for (size_t i = 0; i < miscTimerTypes.size(); ++i)
    if (miscTimerTypes[i] == kind) return miscTimerCachedTicks[i];
  Log::Info("Unexpected timer type");
  return 0;
}

void TimersManager::SetCachedTicks() {
  for (size_t i = 0; i < miscTimerTypes.size(); ++i)
    miscTimerCachedTicks[i] = GetMiscTimerInfo(miscTimerTypes[i], "Time");
}

void TimersManager::HandleTimer(std::string_view name, std::string_view action, float /*seconds*/) {
  if (action != "Ready") return;
  // Sets the count rather than adding to it: a player with 2 free spins left has 5 after the
  // refill, not 7. It is stored before the signal, so listeners read the new amount.
  SetMiscTimerInfo(name, "Amount", RefillAmount(name));
  timerReady.Emit(name);
}

int32_t TimersManager::GetTimeLeft(std::string_view name) const {
  if (name != "FreeTargets" && name != "ClubBag" && name != "AdSpinner" && name != "FreeSpinner")
    return 0;
  const int64_t left = (GetCachedTicks(name) - Ticks::NowLocal()) / kSecond;
  // Limited to the 32-bit range before the cast, so a far-off stored moment can't wrap round.
  return left < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

int64_t TimersManager::SecondsToMidnight(int64_t localTicks) {
  // At 22:30:00 the result is 5400 seconds; exactly at midnight it is a full day, 86400, not 0.
  const CivilTime t = Ticks::ToCivil(localTicks);
  const int64_t today = Ticks::FromCivil(CivilTime{t.year, t.month, t.day, 0, 0, 0, 0});
  return (today + Ticks::kPerDay - localTicks) / kSecond;
}

int64_t TimersManager::SecondsToHour(int64_t localTicks) {
  // The remainder drops the minutes and seconds: at 10:45:00 the hour start is 10:00:00, which
  // leaves 900 seconds.
  const int64_t hourStart = localTicks - localTicks % Ticks::kPerHour;
  return (hourStart + Ticks::kPerHour - localTicks) / kSecond;
}

int64_t TimersManager::SecondsToWeekEnd(int64_t utcTicks) {
  // Day 0 of the ticks (1 January of year 1) was a Monday.
  const int64_t days = utcTicks / Ticks::kPerDay;
  // On day 9, a Wednesday, sinceMonday is 2 and the next Monday is day 14. On a Monday it is 0, so
  // the result reaches a whole week ahead.
  const int64_t sinceMonday = days % 7;
  const int64_t nextMonday = (days - sinceMonday + 7) * Ticks::kPerDay;
  return (nextMonday - utcTicks) / kSecond;
}

void TimersManager::Refill(std::string_view kind, int64_t now, int64_t secondsToNext) {
  // A kind never stored has moment 0 and is due at once. Several missed periods give a single
  // refill, since the next moment is counted from now and not from the old one.
  if (now <= GetCachedTicks(kind)) return;
  // The step to the next boundary is carried as a 32-bit float, as the game always has.
  const float step = static_cast<float>(secondsToNext);
  // The moment is stored before the kind is announced, so a timerReady listener asking for the
  // time left gets the new countdown.
  SetMiscTimerInfo(kind, "Time", now + static_cast<int64_t>(step) * kSecond);
  HandleTimer(kind, "Ready", 0.0f);
}

void TimersManager::TimersUpdateLoop() {
  CloudManager* cloud = CloudManager::instance;
  // Before the data is loaded the cached moments are still 0, and every kind would look due.
  if (!cloud || !cloud->IsAuthenticated() || !cloud->loadedData) return;
  if (ports_.match && ports_.match->GameOn()) return;
  const int64_t now = Ticks::NowLocal();
  const int64_t toMidnight = SecondsToMidnight(now);
  const int64_t toHour = SecondsToHour(now);
  const int64_t toWeekEnd = SecondsToWeekEnd(Ticks::NowUtc());

  timersChecked.Emit(now);  // the bag slots' countdowns
  Refill("ClubBag", now, toMidnight);
  Refill("FreeBag", now, toHour);
  Refill("AdBag", now, toHour);
  Refill("FreeSpinner", now, toMidnight);
  Refill("AdSpinner", now, toHour);
  // Shows whichever spinner refills sooner. It comes after both spinner refills so that it counts
  // to their new moments.
  const std::string spin = timetext::FloatIntoTime(
      static_cast<float>(std::min(GetTimeLeft("FreeSpinner"), GetTimeLeft("AdSpinner"))), true);
  SetText(storeSpinnerTimerText, spin);
  SetText(spinnerScreenSpinnerTimerText, spin);
  // Unlike the others, this runs 30 minutes from the refill itself, not to a clock boundary:
  // refilled at 10:10, it is due again after 10:40.
  Refill("CoinsAd", now, kCoinsAdSeconds);
  Refill("FreeTargets", now, toMidnight);
  SetText(leaderboardsResetTimerText,
          "ends in " + timetext::FloatIntoTime(
                           static_cast<float>(toWeekEnd + leaderboardSecondDifference), false));
}
