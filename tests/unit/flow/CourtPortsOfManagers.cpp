/*
 * Passes the court's questions and reports on to the objects that run the real game. Ports hands
 * this one object out under each interface it implements; a call then goes either to the flow
 * controller held by reference or to a manager looked up through its static instance. The lookup
 * is repeated on each call, so a manager may appear or go between two calls, and a null instance
 * leads to a fixed fallback or a dropped report.
 */
#include "CourtPortsOfManagers.h"

#include <optional>

#include "common/Words.h"
#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "flow/GameManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// The ports point back at this object and do not own it, so they must not be used once it is gone.
// Members not set here keep the defaults of CourtPorts.
CourtPorts CourtPortsOfManagers::Ports() {
  CourtPorts ports;
  ports.host = this;
  ports.record = this;
  ports.halls = this;
  ports.items = this;
  ports.counters = this;
  ports.settings = this;
  return ports;
}

DataValue CourtPortsOfManagers::GetPlayerInfo(std::string_view player,
                                              std::string_view wantedInfo) const {
  return game_.GetPlayerInfo(player, wantedInfo);
}

int CourtPortsOfManagers::GetCurrentHall() const {
  return game_.setup().currentHallIndex;
}

bool CourtPortsOfManagers::IsMasterClient() const {
  return game_.IsMasterClient();
}

bool CourtPortsOfManagers::IsTouchOverUIObject(Vec2 touchPos) const {
  return game_.IsTouchOverUIObject(touchPos);
}

void CourtPortsOfManagers::OnGameEnd(std::string_view winner, int yourScore, int opponentScore,
                                     int scoreLimit, bool playingAgainstBot) {
  game_.OnGameEnd(winner, yourScore, opponentScore, scoreLimit, playingAgainstBot);
}

void CourtPortsOfManagers::EndMinigame(std::string_view reason, int win) {
  game_.EndMinigame(reason, win);
}

bool CourtPortsOfManagers::FreeMinigame() const {
  return game_.FreeMinigame();
}

bool CourtPortsOfManagers::PhasedInMinigame() const {
  return game_.PhasedInMinigame();
}

void CourtPortsOfManagers::MinigameShotMade() {
  game_.MinigameShotMade();
}

void CourtPortsOfManagers::MessageFromBot(std::string_view type) {
  game_.MessageFromBot(type);
}

// The streak's key is translated only on the way to the data manager; the local record is asked
// with the court's own spelling.
int64_t CourtPortsOfManagers::Stat(std::string_view key) const {
  DataManager* data = DataManager::instance;
  if (!data) return localRecord.Stat(key);
  // The data manager spells the streak's key its own way.
  if (key == kCurrentWinStreak)
    return data->GetStat(nullptr, DataManager::statsCurrentWinStreakKey);
  return data->GetStat(nullptr, key);
}

// The range is tested while the index is still signed, because -1 cast to size_t would become a
// huge index. An index outside the table gets class 0, the same as having no hall manager.
int CourtPortsOfManagers::HallBallSpeedClass(int hallIndex) const {
  HallManager* halls = HallManager::instance;
  if (!halls || hallIndex < 0 || hallIndex >= static_cast<int>(halls->halls.size())) return 0;
  return halls->halls[static_cast<size_t>(hallIndex)].ballSpeed;
}

// The index is ignored: whichever hall is asked about, the answer is the colour the hall manager
// holds at the moment, or white without one.
Color CourtPortsOfManagers::HallRangeRingColor(int /*hallIndex*/) const {
  HallManager* halls = HallManager::instance;
  return halls ? halls->currentRangeRingColor : Color::White();
}

int CourtPortsOfManagers::MoveLevel(int moveIndex) const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetItemInfo(words::kItemMove, moveIndex, "Level").ReadInt32() : 0;
}

int CourtPortsOfManagers::MoveMaxPotentialLevel(int moveIndex) const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetItemMaxPotentialLevel(words::kItemMove, moveIndex) : 0;
}

// The fallback here is 1, not the 0 that the other collection queries give.
float CourtPortsOfManagers::GetStatModifier(int stat, int total) const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetStatModifier(stat, total) : 1.0f;
}

int CourtPortsOfManagers::GetTotalStats(int stat) const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetTotalStats(stat) : 0;
}

int CourtPortsOfManagers::GetItemCountWithType(std::string_view itemType) const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetItemCountWithType(itemType) : 0;
}

// Without a challenge manager the amount is dropped, not kept for later.
void CourtPortsOfManagers::AddToThisGamesData(std::string_view key, int amount) {
  if (ChallengeManager* challenges = ChallengeManager::instance)
    challenges->AddToThisGamesData(key, amount);
}

// The fallback is used in three cases: no cloud manager, settings not found yet, or a value that
// does not parse as a number. The test is on the optional and not on the number, so a remote 0 is
// returned as 0 and does not turn into the fallback.
double CourtPortsOfManagers::RemoteSettingNumber(std::string_view key, double fallback) const {
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->foundSettings) {
    DataValue value = cloud->ReadSettings(key);
    if (std::optional<double> number = value.ParseDouble()) return *number;
  }
  return fallback;
}
