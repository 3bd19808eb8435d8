/*
 * Keeps a shared record of what a match end asked for and carries out the parts that have a real
 * effect. Calls add to one state object, which lives until Reset replaces its contents. The
 * challenge report also goes on to the challenge manager or the player's statistics. A match
 * history entry is built as a map, then appended either to the opponent's list in memory or to the
 * player's stored list, both trimmed by the same helper.
 */
#include "flow/MatchEndLinks.h"

#include <algorithm>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/ChallengeManager.h"
#include "flow/GameManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// The state is created on the first call and handed out by reference, so changes made through it
// are seen by later callers.
MatchEndLinks::State& MatchEndLinks::state() {
  static State s;
  return s;
}

void MatchEndLinks::Reset() {
  state() = State{};
}

void MatchEndLinks::OnTournamentMatchEnd(std::string_view winner, int yourScore,
                                         int opponentScore) {
  state().tournamentMatchEnds.push_back(std::string(winner) + " " + std::to_string(yourScore) +
                                        "-" + std::to_string(opponentScore));
}

void MatchEndLinks::ReportProgressOnGameEnd(bool won, bool gameCompleted, int coinsWon,
                                            std::string_view gameMode) {
  // Recorded before any early return, so lost matches and those of other modes are in the list
  // too.
  state().challengeReports.push_back(std::string(won ? words::kYou : words::kOpponent) + "|" +
                                     (gameCompleted ? "1" : "0") + "|" + std::to_string(coinsWon) +
                                     "|" + std::string(gameMode));
  // With a challenge manager present the report goes to it alone; the statistics further down are
  // written here just when there is none.
  if (ChallengeManager* challenges = ChallengeManager::instance) {
    challenges->ReportProgressOnGameEnd(won ? words::kYou : words::kOpponent, gameCompleted,
                                        coinsWon, gameMode);
    return;
  }
  DataManager* data = DataManager::instance;
  // A won normal match with 200 coins passes 1 to the wins and 200 to the total winnings; a loss
  // or another mode leaves both untouched.
  if (!data || !won || gameMode != words::kModeNormal) return;
  data->SetStats(DataManager::statsWinsKey, 1, true);
  data->SetStats(DataManager::statsTotalWinningsKey, coinsWon, true);
}

void MatchEndLinks::AnalyticsEvent(std::string_view eventType, std::string_view additionalInfo,
                                   int additionalNum) {
  state().analyticsEvents.push_back(std::string(eventType) + "|" + std::string(additionalInfo) +
                                    "|" + std::to_string(additionalNum));
}

void MatchEndLinks::CompleteAchievement(std::string_view id) {
  state().achievements.emplace_back(id);
}

void MatchEndLinks::ResetLeaderboardCooldown() {
  ++state().leaderboardCooldownResets;
}

// Exact comparison over the recorded ids. Ask before calling AddUserToWinningsHistory for the same
// opponent, since afterwards the answer is true.
bool MatchEndLinks::HasPlayedAgainstUserThisWeek(std::string_view userId) {
  const auto& seen = state().winningsOpponents;
  return std::find(seen.begin(), seen.end(), userId) != seen.end();
}

void MatchEndLinks::AddWinnings(int64_t amount) {
  state().weeklyWinnings += amount;
}

void MatchEndLinks::AddUserToWinningsHistory(std::string_view userId) {
  // The check keeps an id from being stored twice when the same opponent is beaten again.
  if (!HasPlayedAgainstUserThisWeek(userId)) state().winningsOpponents.emplace_back(userId);
}

bool MatchEndLinks::ShowMidroll() {
  // Counts requests, not videos shown: it rises although the answer is false.
  ++state().midrollsAsked;
  return false;
}

void MatchEndLinks::ShowLobbyOffer(bool adShown) {
  state().lobbyOffers.push_back(adShown);
}

// MatchHistory::MakeMatchRecord builds the same ten keys, so renaming a key in one of them alone
// would give records of two shapes.
DataMap MatchEndLinks::MakeMatchRecord(std::string_view name1, std::string_view name2, int avatar1,
                                       int avatar2, std::string_view winner, int score1, int score2,
                                       int move1, int move2, int hall) {
  return DataMap{{"Name1", DataValue(name1)},     {"Name2", DataValue(name2)},
                 {"Avatar1", DataValue(avatar1)}, {"Avatar2", DataValue(avatar2)},
                 {"Winner", DataValue(winner)},   {"Score1", DataValue(score1)},
                 {"Score2", DataValue(score2)},   {"Move1", DataValue(move1)},
                 {"Move2", DataValue(move2)},     {"Hall", DataValue(hall)}};
}

// New records go to the back, so the surplus is cut from the front, where the oldest are. With a
// limit of 20, a full list grows to 21 and loses one; a list that arrives with 25 grows to 26 and
// loses six. The subtraction runs just when the size exceeds the limit, so the unsigned result
// cannot wrap.
void MatchEndLinks::AppendMatchRecord(DataList& history, DataMap record) {
  history.emplace_back(std::move(record));
  const size_t longest = static_cast<size_t>(DataManager::kMatchHistoryLength);
  if (history.size() > longest)
    history.erase(history.begin(),
                  history.begin() + static_cast<std::ptrdiff_t>(history.size() - longest));
}

void MatchEndLinks::AddMatchToMatchHistory(bool bot, std::string_view yourName,
                                           std::string_view opponentName, int yourAvatar,
                                           int opponentAvatar, std::string_view winner,
                                           int yourScore, int opponentScore, int yourMove,
                                           int opponentMove, int hall) {
  DataMap record = MakeMatchRecord(yourName, opponentName, yourAvatar, opponentAvatar, winner,
                                   yourScore, opponentScore, yourMove, opponentMove, hall);
  // The opponent's side returns here whether or not a controller exists, so its record never
  // reaches the player's stored history.
  if (bot) {
    if (GameManager* game = GameManager::instance)
      AppendMatchRecord(game->botFakeMatchHistory, std::move(record));
    return;
  }
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  DataValue stored = cloud->Read(DataManager::matchHistoryKey);
  // A stored value that is not a list starts a new history, and the write below then replaces it.
  DataList history = stored.AsList() ? *stored.AsList() : DataList{};
  AppendMatchRecord(history, std::move(record));
  cloud->Write(DataManager::matchHistoryKey, DataValue(std::move(history)));
}
