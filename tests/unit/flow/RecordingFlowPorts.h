/*
 * Puts one object behind all seven interfaces that FlowPorts points to, so a test hands the flow
 * controller a single recorder and reads afterwards what it was told. Calls that steer the flow
 * append a text to one list in the order they arrive, with the argument after a colon. Match ends,
 * analytics events and completed achievements go to lists of their own, and winnings are summed.
 * Answers are either fixed or come from fields a test sets beforehand. Requests with a callback
 * are answered inside the call, so no frame or wait is needed.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/FlowPorts.h"
#include "game/Leaderboards.h"
#include "game/Minigames.h"
#include "game/SettingsPanel.h"
#include "game/Tournaments.h"
#include "game/Tutorial.h"
#include "platform/ports/Analytics.h"
#include "platform/ports/GameServices.h"

// The flow controller's ports as a test sees them: every call recorded in order, as
// "StartTutorial", "UpdateSettings:1" or "MoveToMinigame:Targets", with answers a test can set.
struct RecordingFlowPorts : Tutorial,
                            Tournaments,
                            Leaderboards,
                            Minigames,
                            SettingsPanel,
                            Analytics,
                            GameServices {
  std::vector<std::string> calls;
  std::vector<std::string> analyticsEvents;      // "TotalGames|Normal|0"
  std::vector<std::string> tournamentMatchEnds;  // "You 5-3"
  // Filled by AddUserToWinningsHistory and searched by HasPlayedAgainstUserThisWeek. A test can
  // put an id in here first to make that opponent count as already met.
  std::vector<std::string> winningsOpponents;
  std::vector<std::string> achievements;  // ids reported complete
  int64_t weeklyWinnings = 0;
  bool lastWeeksResultsShown = false;

  // Each pointer aims at this same object, so the recorder must outlive the returned struct and
  // stay where it is. A copy of the recorder would not receive the calls.
  FlowPorts ports() {
    FlowPorts p;
    p.tutorial = this;
    p.tournaments = this;
    p.leaderboards = this;
    p.minigames = this;
    p.settings = this;
    p.analytics = this;
    p.gameServices = this;
    return p;
  }
  // Compares whole entries, argument included: after one UpdateSettings(true), "UpdateSettings:1"
  // counts 1 and plain "UpdateSettings" counts 0.
  int Count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  void StartTutorial() override { calls.emplace_back("StartTutorial"); }
  // Hits and failed shots leave no entry, so a test that compares the whole call list need not
  // allow for them.
  void OnHit() override {}
  void OnBotHit() override {}
  void OnTableHit() override {}
  void OnShotFailed(std::string_view) override {}
  void OnSpecialLoaded() override {}
  // Returns a reference, so the text has to live in a member and not in a temporary.
  const std::string& Phase() const override { return phase_; }
  bool RobotBroken() const override { return false; }
  bool ShotBlocker() const override { return false; }
  bool SpecialBlocker() const override { return false; }

  int TournamentScoreLimit() const override { return 5; }
  // Your score comes first whoever won. Nothing goes into the common list, so the place of a match
  // end among the other calls is not known.
  void OnTournamentMatchEnd(std::string_view winner, int yourScore, int opponentScore) override {
    tournamentMatchEnds.push_back(std::string(winner) + " " + std::to_string(yourScore) + "-" +
                                  std::to_string(opponentScore));
  }
  void OpenCloseTournamentScreen() override { calls.emplace_back("OpenCloseTournamentScreen"); }
  void OnTournamentMatchStart() override { calls.emplace_back("OnTournamentMatchStart"); }
  void OnReceiveHistoryFromOpponent(std::string_view text) override {
    calls.push_back("OnReceiveHistoryFromOpponent:" + std::string(text));
  }
  std::string GetTournamentData(std::string_view) const override { return {}; }
  void ReturnToTournamentScreen(std::string_view reason) override {
    calls.push_back("ReturnToTournamentScreen:" + std::string(reason));
  }

  bool CheckForLastWeeksResults() override {
    calls.emplace_back("CheckForLastWeeksResults");
    return lastWeeksResultsShown;
  }
  void ResetLeaderboardCooldown() override { calls.emplace_back("ResetLeaderboardCooldown"); }
  bool HasPlayedAgainstUserThisWeek(std::string_view userId) const override {
    return std::find(winningsOpponents.begin(), winningsOpponents.end(), userId) !=
           winningsOpponents.end();
  }
  void AddWinnings(int64_t amount) override { weeklyWinnings += amount; }
  // The look-up before the insert keeps an opponent from being added twice, as a rematch would
  // otherwise do.
  void AddUserToWinningsHistory(std::string_view userId) override {
    if (!HasPlayedAgainstUserThisWeek(userId)) winningsOpponents.emplace_back(userId);
  }

  void MoveToMinigame(std::string_view minigame) override {
    calls.push_back("MoveToMinigame:" + std::string(minigame));
  }
  void CheckForDailyMinigame() override { calls.emplace_back("CheckForDailyMinigame"); }

  void UpdateSettings(bool refresh) override {
    calls.push_back(std::string("UpdateSettings:") + (refresh ? "1" : "0"));
  }
  void ShowRatePrompt() override { calls.emplace_back("ShowRatePrompt"); }

  void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) override {
    analyticsEvents.push_back(std::string(name) + "|" + std::string(text) + "|" +
                              std::to_string(value));
  }

  std::string provider() const override { return "test"; }
  // Runs the callback before returning, so the caller must have its own state ready before it
  // asks.
  void SignIn(bool, std::function<void(bool ok)> done) override { done(true); }
  bool signedIn() const override { return true; }
  // Also answers at once, and with no code, which leads the caller down its path for a missing
  // code.
  void RequestServerAuthCode(std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  // Partial progress is dropped: 99.9 leaves no entry, 100 does. A second complete report adds the
  // id again, so duplicates stay visible to a test.
  void ReportAchievement(const std::string& id, double progress) override {
    if (progress >= 100.0) achievements.push_back(id);
  }
  void SignOut() override {}

 private:
  std::string phase_;
};
