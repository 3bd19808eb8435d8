#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "game/PlayerRecord.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

class AvatarRequirements;
class DeviceSettings;
class HallTable;

// The player's lifetime statistics (the "Stats" map of the player data) and the names of every
// key the game keeps in the player data and in the device settings store. It reads the hall
// table and the avatar catalogue through their interfaces and announces unlocked avatars and
// new entry fees through its signals.
class DataManager : public Behaviour, public PlayerRecord {
 public:
  // The hall table and the avatar catalogue must outlive the manager; either may be null (no
  // halls, no avatars to unlock).
  DataManager(const HallTable* halls, const AvatarRequirements* avatars);
  ~DataManager() override;

  // The one data manager of the running game, or nullptr.
  static DataManager* instance;

  // --- Statistics counters (keys of the "Stats" map) ---
  static constexpr std::string_view statsWinsKey = "GamesWon";
  static constexpr std::string_view statsTourneyWinsKey = "TournamentsWon";
  static constexpr std::string_view statsTotalGamesKey = "GamesPlayed";
  static constexpr std::string_view statsTotalTourneysKey = "TournamentsPlayed";
  static constexpr std::string_view statsTotalShotsKey = "Shots";
  static constexpr std::string_view statsTotalJackpotsKey = "Jackpots";
  static constexpr std::string_view statsTotalWinningsKey = "Winnings";
  static constexpr std::string_view statsTotalCurveShotsKey = "Curve";
  static constexpr std::string_view statsTotalSpecialMovesKey = "Specials";
  static constexpr std::string_view statsTotalServesKey = "Serves";
  static constexpr std::string_view statsTotalCountersKey = "Counters";
  static constexpr std::string_view statsTotalSuperCountersKey = "SuperCounters";
  static constexpr std::string_view robotsHiscoreKey = "RobotsHiscore";
  static constexpr std::string_view statsCurrentWinStreakKey = "CurrentWinstreak";
  static constexpr std::string_view statsBestWinStreakKey = "BestWinstreak";
  static constexpr std::string_view statsFlawlessGamesKey = "Flawless";
  static constexpr std::string_view statsBagsOpened = "BagsOpened";
  static constexpr std::string_view statsHall0winsKey = "HallWins0";
  static constexpr std::string_view statsHall1winsKey = "HallWins1";
  static constexpr std::string_view statsHall2winsKey = "HallWins2";
  static constexpr std::string_view statsHall3winsKey = "HallWins3";
  static constexpr std::string_view statsHall4winsKey = "HallWins4";
  static constexpr std::string_view statsHall5winsKey = "HallWins5";
  static constexpr std::string_view statsHall6winsKey = "HallWins6";
  static constexpr std::string_view statsHall7winsKey = "HallWins7";
  static constexpr std::string_view statsHall8winsKey = "HallWins8";
  static constexpr std::string_view statsHall9winsKey = "HallWins9";
  static constexpr std::string_view statsTrophyRecordKey = "TrophyRecord";
  static constexpr std::string_view statsTotalPrivateMatches = "PrivateMatches";
  // The wins counter of a hall ("HallWins" + hall index).
  static std::string HallWinsKey(int hallIndex) { return "HallWins" + std::to_string(hallIndex); }

  // --- Top-level keys of the player data ---
  static constexpr std::string_view usernameKey = "username";
  static constexpr std::string_view coinsKey = "coins";
  static constexpr std::string_view cashKey = "cash";
  static constexpr std::string_view trophyKey = "trophy";
  static constexpr std::string_view selectedKey = "Selected";
  static constexpr std::string_view statsKey = "Stats";
  static constexpr std::string_view inventoryKey = "Inventory";
  static constexpr std::string_view bagSlotsKey = "BagSlots";
  static constexpr std::string_view lineUpsKey = "LineUps";
  static constexpr std::string_view timersKey = "Timers";
  static constexpr std::string_view historyPurchasesKey = "HistoryPurchases";
  static constexpr std::string_view matchHistoryKey = "MatchHistory";
  static constexpr std::string_view winningsKey = "Winnings";
  static constexpr std::string_view tournamentLevelKey = "TournamentLevel";
  static constexpr std::string_view tournamentDataKey = "TournamentData";
  // Read from any player's document by the profile screen, never written by the game.
  static constexpr std::string_view avatarIndexKey = "ava";
  static constexpr std::string_view badgesKey = "Badges";
  // Longest match history kept.
  static constexpr int kMatchHistoryLength = 20;

  // --- Device settings keys ---
  static constexpr std::string_view lastVersionPref = "LastVersion";
  static constexpr std::string_view hasUsernamePref = "HasUsername";
  static constexpr std::string_view completedTutorialPref = "CompletedTutorial";
  static constexpr std::string_view ratedGamePref = "RatedGame";
  static constexpr std::string_view audioOnPref = "faab";
  static constexpr std::string_view musicOnPref = "faac";
  static constexpr std::string_view batterySaverPref = "faag";
  static constexpr std::string_view gamesTillEndGameOffer = "xaac";
  static constexpr std::string_view robotsLastScore = "aaaj";
  static constexpr std::string_view guideStartBagOpening = "guide0";
  static constexpr std::string_view guideSpecialUse = "guide1";
  static constexpr std::string_view leaderboardLastKey = "xaab";
  static constexpr std::string_view tipsLobbyLineup = "tip0";
  static constexpr std::string_view tipsLobbyMove = "tip1";
  static constexpr std::string_view tipsLobbyBall = "tip2";
  // The device settings format this build writes, and the oldest one it keeps.
  static constexpr int kDeviceSettingsVersion = 63;
  static constexpr int kOldestKeptDeviceSettingsVersion = 62;

  // Adds amount to a statistics counter (add) or sets the counter to amount, queueing the
  // avatars the change unlocks.
  void SetStats(std::string_view key, int32_t amount, bool add);
  // A counter of a statistics map; null reads the player's own "Stats". 0 when the map or the
  // counter is missing.
  int64_t GetStat(const DataValue* map, std::string_view key) const;
  // Announces the avatars whose requirement on this counter the change from oldValue crosses.
  void CheckForNewAvatars(std::string_view key, int64_t oldValue, int64_t amount, bool add);
  // A change of the statistics reached an avatar's requirement (its index in the catalogue).
  Signal<int> avatarUnlocked;
  // One of the local player's statistics as the court and the bot read them (0 when never
  // written).
  int64_t Stat(std::string_view key) const override;

  // --- Remote settings ---
  // The remote "entryFees" list, one coin fee per hall; empty until the remote settings are read.
  std::vector<int> entryFees;
  // A hall's entry fee; 0 when the list is missing or shorter.
  int GetEntryFee(int hall) const;
  // Stores the fee list (each entry read as a 32-bit amount) and announces it.
  void SetEntryFees(const DataList& fees);
  // The entry fees were replaced (the hall list redraws).
  Signal<> entryFeesChanged;
  // How many halls of the hall table have a fee above 0.
  int GetOnlineHallCount() const;
  // Invented lifetime statistics for a bot opponent with this trophy record.
  DataMap GetFakeStatsForBot(int32_t trophiesMax);

  // Brings an outdated device settings store up to this build's format: below version 62 it is
  // cleared; then the version becomes 63.
  static void ClearOutdatedDeviceSettings(DeviceSettings& settings);
  // Fills in the sound, music and battery saver switches when they are missing.
  static void ApplyDeviceSettingDefaults(DeviceSettings& settings);

 private:
  const HallTable* halls_;
  const AvatarRequirements* avatars_;
};
