#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "economy/LeaderboardElement.h"
#include "game/Leaderboards.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"
#include "platform/engine/Signal.h"

struct DocumentResult;

// The weekly winnings and their board. The coins a player wins in matches also count as the
// week's "winnings" (the player's data under "Winnings": per week key the score, a status word
// and the opponents beaten, oldest first); each win sends the week's total into the week's
// shared board ("leaderboards" / week key: the 50 best totals and the number of players), which
// the leaderboard screen shows with the player's own place (estimated outside the 50). At the
// next sign-in after a week the player who took part sees that week's final board, and a player
// in its top three collects a cash prize. The week always comes from the server's clock; with
// no server time nothing is added or sent.
//
// The prize is paid exactly once, whatever stops the game: when last week's board arrives and
// shows the player in the top three, the prize is written into the week's entry as a claim
// ("prizeClaim") together with the status "checked"; closing the results (collecting) pays the
// claim, removes it and sets "rewarded", all in one change of the player's data, so they are
// stored together. A claim still there at sign-in shows the results again for collecting.
//
// It also keeps the shared online counter ("onlineCounters" / "counters") and reports platform
// achievements.
class LeaderboardManager : public Behaviour, public Leaderboards {
 public:
  static constexpr int kRows = 50;
  static constexpr int kHistoryLength = 100;
  static constexpr double kFetchCooldownSeconds = 180.0;
  static constexpr int64_t kMinPlayersForPrize = 500;
  static constexpr double kCountSubmitIntervalMinutes = 10.0;
  static constexpr double kCountLoadIntervalMinutes = 5.0;
  static constexpr std::string_view kBoardsCollection = "leaderboards";
  static constexpr std::string_view kCountersCollection = "onlineCounters";
  static constexpr std::string_view kCountersDocument = "counters";
  // The week status words.
  static constexpr std::string_view kEmpty = "empty";
  static constexpr std::string_view kSubmitted = "submitted";
  static constexpr std::string_view kDenied = "denied";
  static constexpr std::string_view kChecked = "checked";
  static constexpr std::string_view kRewarded = "rewarded";
  static constexpr std::string_view kPrizeClaimKey = "prizeClaim";

  // The game's one leaderboard manager, or nullptr.
  static LeaderboardManager* instance;

  LeaderboardManager();
  ~LeaderboardManager() override;

  // --- The week's winnings (the player's data) ---
  // Adds match winnings to this week's total and sends it (nothing once the week is denied).
  void AddWinnings(int64_t amount) override;
  // Whether this opponent was already beaten this week.
  bool HasPlayedAgainstUserThisWeek(std::string_view userId) const override;
  // Records a beaten opponent for this week (at most 100, the oldest dropped).
  void AddUserToWinningsHistory(std::string_view userId) override;
  // The week's winnings so far, 0 when absent.
  int64_t GetWinnings(std::string_view week) const;
  // The week's status word ("empty" when absent).
  std::string GetWinningsState(std::string_view week) const;
  void SetWinningsState(std::string_view week, std::string_view status);
  // Writes the player's entry into this week's board in one transaction.
  void SubmitWinnings(const std::string& userId, int64_t total, bool addToCount);
  // The cash prize of a place 0..2 from the remote settings; 0 otherwise.
  int GetRewardForPlacement(int place) const;

  // --- Offline ---
  // What the board says while the game plays offline.
  static constexpr std::string_view kNeedsConnection =
      "The weekly board needs a connection. Sign in and win matches online to join it.";
  // True while the game has no backend to keep the board (offline): nothing is added, fetched or
  // shown, and the screens say kNeedsConnection.
  bool NeedsConnection() const;

  // --- The boards ---
  // The leaderboard screen: opening fetches this week.
  void OpenLeaderboards();
  void CloseLeaderboards();
  // The rules screen.
  void OpenLeaderboardsRules();
  void CloseLeaderboardsRules();
  // Last week's results: opening fetches last week; closing collects a prize shown.
  void OpenLastWeeksResults();
  void CloseLastWeeksResults();
  // Fetches this week, or last week, unless a fetch runs or the cooldown holds.
  void UpdateLeaderboards(bool current);
  // Fetches a board that waited for the server's time once the time is there.
  void Update() override;
  // Lets the next fetch of this week run at once (after a won match).
  void ResetLeaderboardCooldown() override;
  // At sign-in: shows last week's results when the player took part and has not seen them, or
  // has a prize still to collect; true when shown.
  bool CheckForLastWeeksResults() override;
  // Applies a week's board as read (the answer of a fetch): fills the rows, the player's own
  // row, last week's top three and a top-three prize's claim.
  void OnBoardLoaded(const std::string& week, bool current, const DocumentResult& result);
  // True while last week's board shown holds a prize still to collect.
  bool PrizeToCollect() const;
  // The user id of last week's winner at a place 0..2 (the top three's profiles), or empty.
  std::string PressTop3(int place) const;

  // --- The online counter ---
  // Stores the number of players a region shows (when both players joined a match).
  void SaveOnlineCount(std::string_view region, int64_t amount);
  // Loads and sums the regions' counts; the sum arrives through onlineCountLoaded.
  void LoadOnlineCount();
  Signal<int64_t> onlineCountLoaded;

  // --- What the screens show ---
  struct Winner {
    std::string userId;
    std::string username;
    int avatarIndex = 0;
    std::string scoreText;
  };
  std::vector<LeaderboardElement> rows;  // this week's (or last week's) 50 rows
  LeaderboardElement yourElement;        // the player's own row under this week's board
  LeaderboardElement yourElementLastWeek;
  std::array<Winner, 3> lastWeekTop{};
  bool leaderboardShown = false;
  bool rulesShown = false;
  bool lastWeekResultsShown = false;
  bool congratsShown = false;  // the player is in last week's top three
  std::string congratsPrizeText;
  std::string playerCountText = "Loading..";  // "612 competitors"
  // The week the rows show, and whether it is this week.
  std::string shownWeek;
  bool shownCurrent = true;

  // --- Fetch state ---
  bool fetchingScores = false;
  double fetchCooldownEndsTime = 0.0;  // game seconds
  int64_t highestScoreInTop100 = -1;
  int64_t bestLastScoreInTop100 = -1;
  int yourPlacementInTop100 = -1;
  int fetches = 0;   // board reads started
  int revision = 0;  // grows whenever what the screens show changes
  double playerCountSubmitTime = 0.0;
  double playerCountLoadTime = 0.0;

  // The estimate of a place outside the 50 from score / the 50th score (0..1 in, 0..1 out).
  static float PlacementCurve(float share);

  void Awake() override;

 private:
  // The board of a week, filled into the rows.
  void LoadLeaderboards(const std::string& week, bool current);
  void UpdateLeaderboardElement(LeaderboardElement& row, int place, int scoresCount,
                                int64_t playerCount, const std::string& name, int64_t score,
                                int avatar, const std::string& userId, bool ownRow, bool current);
  // The prize of last week's place, claimed or collected.
  void ClaimPrize(const std::string& week, int place, int64_t playerCount);
  void CollectPrize(const std::string& week);
  // The player's "Winnings" map and one week's map in it.
  DataMap WinningsMap() const;
  DataMap WeekMap(std::string_view week) const;
  void WriteWeek(std::string_view week, DataMap weekMap, bool dropOldWeeks);
  bool BoardsOff() const;
  // The week key of this week or last, empty (and the server's time asked again) without it.
  std::string Week(bool current);
  void InstantiateLeaderboard();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double lastTimeSync_ = -1000.0;
  // A board asked for before the server's time was known: fetched as soon as it is.
  bool waitingForWeek_ = false;
  bool waitingCurrent_ = true;
  std::string lastWeekShown_;  // the week of the last week's board shown
};
