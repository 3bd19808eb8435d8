/*
 * Answers the bot's questions about the player and the match from whichever manager is running,
 * and from one shared state otherwise. That state lives for the whole process, so values set in
 * one match carry into the next until Reset is called.
 */
#include "match/BotLinks.h"

#include "common/Log.h"
#include "common/Words.h"
#include "flow/GameManager.h"
#include "match/MatchLinks.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

BotLinks::State& BotLinks::state() {
  static State s;
  return s;
}

void BotLinks::Reset() {
  state() = State{};
}

// A running data manager answers for every key; without one, only the three keys below are known
// and others give 0.
int64_t BotLinks::PlayerStat(std::string_view key) {
  if (DataManager* data = DataManager::instance) return data->GetStat(nullptr, key);
  if (key == DataManager::statsTotalWinningsKey) return MatchLinks::PlayerWinnings();
  if (key == DataManager::statsWinsKey) return state().gamesWon;
  if (key == DataManager::statsTotalGamesKey) return state().gamesPlayed;
  return 0;
}

int BotLinks::OpponentTrophies() {
  GameManager* game = GameManager::instance;
  if (!game) return 0;
  return static_cast<int>(game->GetPlayerInfo(words::kOpponent, words::kInfoTrophy).ReadInt64());
}

int BotLinks::CurrentHallIndex() {
  return GameManager::instance ? GameManager::instance->currentHallIndex : 0;
}

int BotLinks::CurrentWinstreak() {
  // The streak kept in the player's statistics is the one before this match.
  if (DataManager* data = DataManager::instance)
    return static_cast<int>(data->GetStat(nullptr, DataManager::statsCurrentWinStreakKey));
  return state().currentWinstreak;
}

// A cloud value counts only once settings were found and it parses as a number. The two bot keys
// then come from the shared state, so "botEaser" gives 0.05 by default even if the caller's
// fallback differs.
double BotLinks::RemoteSettingNumber(std::string_view key, double fallback) {
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->foundSettings) {
    DataValue value = cloud->ReadSettings(key);
    if (std::optional<double> number = value.ParseDouble()) return *number;
  }
  if (key == "botEaser") return state().botEaser;
  if (key == "botSpecEaser") return state().botSpecEaser;
  return fallback;
}

// The line is recorded even when no game manager is there to pass it on.
void BotLinks::MessageFromBot(std::string_view type) {
  state().botMessages.emplace_back(type);
  if (GameManager* game = GameManager::instance) game->MessageFromBot(type);
}
