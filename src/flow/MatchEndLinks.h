#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"

// The match end's calls into parts that are not in the game yet: tournaments, the weekly
// winnings and leaderboards, platform achievements, analytics and the store's offers between
// matches. Each does the least that keeps the match end whole and records what it was told,
// until the part it stands for takes the call over. The challenge report writes the won-match
// statistics and the match history is kept for real, since the bot and the profile read them.
class MatchEndLinks {
 public:
  // What was asked, adjustable by tests.
  struct State {
    std::vector<std::string> tournamentMatchEnds;  // "You 5-3"
    std::vector<std::string> challengeReports;     // "You|1|200|Normal"
    std::vector<std::string> analyticsEvents;      // "TotalGames|Normal|0"
    std::vector<std::string> achievements;         // achievement ids completed
    int leaderboardCooldownResets = 0;
    int64_t weeklyWinnings = 0;                  // winnings added this run
    std::vector<std::string> winningsOpponents;  // opponents recorded for this week
    int midrollsAsked = 0;
    std::vector<bool> lobbyOffers;  // whether an interstitial was shown, per lobby offer
  };
  // The shared answers and records.
  static State& state();
  // Back to the defaults (tests).
  static void Reset();

  // Ids of the two platform achievements.
  static constexpr std::string_view kAchievementMatchWon = "MatchWon";
  static constexpr std::string_view kAchievementFlawlessWin = "FlawlessWin";

  // A tournament match ended (the tournament screen takes it from here).
  static void OnTournamentMatchEnd(std::string_view winner, int yourScore, int opponentScore);
  // The per-match challenge report: a won normal match adds a win and the coins won to the
  // statistics.
  static void ReportProgressOnGameEnd(bool won, bool gameCompleted, int coinsWon,
                                      std::string_view gameMode);
  // Sends one analytics event.
  static void AnalyticsEvent(std::string_view eventType, std::string_view additionalInfo,
                             int additionalNum);
  // Reports an achievement as complete to the platform game services.
  static void CompleteAchievement(std::string_view id);
  // Lets the next leaderboard fetch run at once.
  static void ResetLeaderboardCooldown();
  // Whether this opponent was already beaten this week.
  static bool HasPlayedAgainstUserThisWeek(std::string_view userId);
  // Adds match winnings to this week's total.
  static void AddWinnings(int64_t amount);
  // Records a beaten opponent for this week.
  static void AddUserToWinningsHistory(std::string_view userId);
  // Asks the store for an interstitial between matches; whether one was shown (never).
  static bool ShowMidroll();
  // The store's offer in a public lobby.
  static void ShowLobbyOffer(bool adShown);

  // A match history record, seen from side 1.
  static DataMap MakeMatchRecord(std::string_view name1, std::string_view name2, int avatar1,
                                 int avatar2, std::string_view winner, int score1, int score2,
                                 int move1, int move2, int hall);
  // Appends a record to a history, dropping the oldest beyond 20.
  static void AppendMatchRecord(DataList& history, DataMap record);
  // Appends a match to the player's "MatchHistory" or, for the opponent's side (bot), to the
  // opponent's in-memory history on the flow controller (what the lobby's profile shows).
  static void AddMatchToMatchHistory(bool bot, std::string_view yourName,
                                     std::string_view opponentName, int yourAvatar,
                                     int opponentAvatar, std::string_view winner, int yourScore,
                                     int opponentScore, int yourMove, int opponentMove, int hall);
};
