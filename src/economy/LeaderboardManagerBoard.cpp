// The leaderboard screens: fetching a week's board, filling its 50 rows and the player's own
// row (with the estimated place outside the 50), and last week's top three.
#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/LeaderboardManager.h"
#include "game/UtilitiesManager.h"
#include "platform/ports/CloudDatabase.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// Avatars a row may show when the collection is not running.
constexpr int kFallbackAvatars = 20;

// The player's name as shown on the own rows.
std::string StoredName() {
  // Read from the player's data and not from the board, which holds the name as it was at the last
  // submission.
  CloudManager* cloud = CloudManager::instance;
  return cloud ? cloud->Read(DataManager::usernameKey).ToText() : std::string();
}
}  // namespace

float LeaderboardManager::PlacementCurve(float share) {
  // Most players win little: half the 50th score already beats most of the field.
  const float x = std::clamp(share, 0.0f, 1.0f);
  // The cube makes the curve rise steeply at first: a share of 0.5 gives 1 - 0.125 = 0.875, and
  // 0.8 gives 0.992. The ends stay fixed at 0 and 1.
  return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

void LeaderboardManager::OpenLeaderboards() {
  ++revision;
  leaderboardShown = true;
  // Within the cooldown this returns without a fetch and the rows keep what they held.
  UpdateLeaderboards(true);
}

void LeaderboardManager::CloseLeaderboards() {
  ++revision;
  leaderboardShown = false;
}

void LeaderboardManager::OpenLeaderboardsRules() {
  ++revision;
  rulesShown = true;
}

void LeaderboardManager::CloseLeaderboardsRules() {
  ++revision;
  rulesShown = false;
}

void LeaderboardManager::OpenLastWeeksResults() {
  if (NeedsConnection()) return;
  ++revision;
  lastWeekResultsShown = true;
  // Cleared before the fetch, because ClaimPrize sets it again when the answer puts the player in
  // the top three.
  congratsShown = false;
  yourElementLastWeek.shown = true;
  UpdateLeaderboards(false);
}

void LeaderboardManager::CloseLastWeeksResults() {
  ++revision;
  lastWeekResultsShown = false;
  // Closing collects a prize the board showed (of the week it showed, should the week have
  // turned meanwhile).
  const std::string week = lastWeekShown_.empty() ? Week(false) : lastWeekShown_;
  // Can run on every closing, since CollectPrize returns at once when the week holds no claim.
  if (!week.empty()) CollectPrize(week);
  // This week's board comes back on the rows.
  if (leaderboardShown) {
    // Both boards share the same rows. Without this reset a running cooldown would refuse the
    // fetch and last week's entries would stay under this week's screen.
    fetchCooldownEndsTime = 0.0;
    UpdateLeaderboards(true);
  }
}

void LeaderboardManager::ResetLeaderboardCooldown() {
  // Lifts only the cooldown; a fetch already running still blocks a new one.
  fetchCooldownEndsTime = 0.0;
}

bool LeaderboardManager::PrizeToCollect() const {
  // Looks at the stored data each time, so it turns false as soon as CollectPrize has written the
  // week.
  return !lastWeekShown_.empty() && data::Find(WeekMap(lastWeekShown_), kPrizeClaimKey);
}

std::string LeaderboardManager::PressTop3(int place) const {
  if (place < 0 || place > 2) return {};
  return lastWeekTop[static_cast<size_t>(place)].userId;
}

void LeaderboardManager::InstantiateLeaderboard() {
  // Works once: after the list has grown to 50 rows the size test fails, so later calls keep the
  // rows as they are.
  if (rows.size() == 1) rows.resize(kRows, rows.front());
}

void LeaderboardManager::UpdateLeaderboards(bool current) {
  // One fetch at a time, since both weeks fill the same rows and placement fields. The cooldown
  // holds back this week's board only; last week's is never delayed by it.
  if (fetchingScores || (current && time() < fetchCooldownEndsTime)) return;
  const std::string week = Week(current);
  if (week.empty()) {
    // The server's time is still on its way: the board is fetched once it has come.
    waitingForWeek_ = true;
    // Only the latest request is remembered. No cooldown has started on this path, so the fetch
    // made by Update is not held back by this attempt.
    waitingCurrent_ = current;
    return;
  }
  waitingForWeek_ = false;
  playerCountText = "Loading..";
  fetchingScores = true;
  InstantiateLeaderboard();
  // These carry results from one row to the next within a board. Left over from another week, they
  // would give the player's own row a false place.
  yourPlacementInTop100 = -1;
  highestScoreInTop100 = bestLastScoreInTop100 = -1;
  if (current) {
    // Counted from the start of the fetch: one begun at 100 s blocks the next until 280 s, unless
    // the cooldown is reset.
    fetchCooldownEndsTime = time() + kFetchCooldownSeconds;
    for (LeaderboardElement& row : rows) row.SetToLoading();
    yourElement.SetToLoading();
  }
  ++revision;
  LoadLeaderboards(week, current);
}

void LeaderboardManager::Update() {
  if (!waitingForWeek_) return;
  CloudManager* cloud = CloudManager::instance;
  if (!cloud || cloud->GetServerDateKey(waitingCurrent_).empty()) return;
  // Cleared before the call, because UpdateLeaderboards sets it again if the week is still
  // missing.
  waitingForWeek_ = false;
  UpdateLeaderboards(waitingCurrent_);
}

void LeaderboardManager::LoadLeaderboards(const std::string& week, bool current) {
  CloudManager* cloud = CloudManager::instance;
  // With the boards switched off the fetch stays marked: no later fetch starts in this run.
  if (BoardsOff() || !cloud) return;
  if (!cloud->db) {
    // No answer will come to clear the mark, so it is taken back here and a later fetch can start.
    fetchingScores = false;
    return;
  }
  ++fetches;
  std::weak_ptr<bool> alive = alive_;
  // The week and the kind of board travel with the request, since the server's week may turn
  // before the answer arrives.
  cloud->db->Get(std::string(kBoardsCollection), week,
                 [this, alive, week, current](const DocumentResult& result) {
                   if (auto a = alive.lock(); !a || !*a) return;
                   OnBoardLoaded(week, current, result);
                 });
}

void LeaderboardManager::OnBoardLoaded(const std::string& week, bool current,
                                       const DocumentResult& result) {
  fetchingScores = false;
  ++revision;
  // The status word is left alone on a failed read, so last week's results still count as unseen
  // at the next sign-in.
  if (!result.ok) {
    Log::Warning("Expection: " + result.error);
    return;
  }
  if (!result.exists) {
    Log::Info("No data");
    playerCountText = "0 competitors";
    // Nobody has entered the week yet: the rows are empty places, no longer loading.
    if (current) {
      for (LeaderboardElement& row : rows) row.SetToEmpty();
      yourElement.SetToEmpty();
    }
    // There is nothing to show or claim, so the week is closed as "checked" and does not come up
    // at each sign-in. A rewarded week keeps its word.
    if (!current && GetWinningsState(week) != kRewarded) SetWinningsState(week, kChecked);
    return;
  }
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  InstantiateLeaderboard();
  shownWeek = week;
  shownCurrent = current;
  // Closing collects the claim of this week, even if the server has moved on to the next one.
  if (!current) lastWeekShown_ = week;
  // Must outlive the entries below, which keep pointers into this copy.
  const DataMap scores = data::MapOrEmpty(result.fields, "Scores");
  const int64_t count = std::max<int64_t>(0, data::Int64(result.fields, "playerCount"));
  playerCountText = std::to_string(count) + " competitors";

  struct Entry {
    std::string id;
    const DataMap* fields;
    int64_t score;
  };
  std::vector<Entry> entries;
  // Stands in for an entry that is not a map, which then ranks with score 0 and default fields.
  static const DataMap kNone;
  for (const auto& [id, value] : scores) {
    const DataMap* fields = value.AsMap();
    const DataMap& f = fields ? *fields : kNone;
    entries.push_back({id, &f, data::Int64(f, "score")});
  }
  // Equal scores keep the order in which the map yields them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.score > b.score; });
  // Cut only after sorting, so the best 50 remain and each place has a row to go into.
  if (entries.size() > static_cast<size_t>(kRows)) entries.resize(static_cast<size_t>(kRows));

  const int scoresCount = static_cast<int>(entries.size());
  CollectionManager* collection = CollectionManager::instance;
  const int avatars =
      collection ? collection->GetItemCountWithType(words::kItemAvatar) : kFallbackAvatars;
  const std::string you = cloud->GetUserId();
  bool foundYou = false;
  for (LeaderboardElement& row : rows) row.shown = false;
  for (int p = 0; p < scoresCount; ++p) {
    const Entry& e = entries[static_cast<size_t>(p)];
    int avatar = data::Int32(*e.fields, "avatar");
    // The board may name an avatar this game does not have: with 20 avatars, 0 to 19 are kept and
    // 20 becomes 0.
    if (avatar < 0 || avatar >= avatars) avatar = 0;
    int trophies = data::Int32(*e.fields, "trophy");
    const DataValue* nameValue = data::Find(*e.fields, "username");
    std::string name = nameValue ? nameValue->ToText() : std::string("Player");
    const bool own = e.id == you;
    // The player's own entry shows the current avatar, name and trophies; the score remains the
    // one on the board.
    if (own) {
      foundYou = true;
      avatar = cloud->ReadSelected(words::kItemAvatar);
      name = StoredName();
      trophies = cloud->ReadAmount(DataManager::trophyKey);
    }
    (void)trophies;  // passed with the row in the design, never shown
    // Called in rising order with kRows as the count, so the score for the estimate is recorded
    // only when a 50th entry exists.
    UpdateLeaderboardElement(rows[static_cast<size_t>(p)], p, kRows, count, name, e.score, avatar,
                             e.id, false, current);
    if (own) {
      UpdateLeaderboardElement(yourElement, p, kRows, count, name, e.score, avatar, e.id, false,
                               current);
      UpdateLeaderboardElement(yourElementLastWeek, p, kRows, count, name, e.score, avatar, e.id,
                               false, current);
    }
    if (!current && p < 3) {
      Winner& w = lastWeekTop[static_cast<size_t>(p)];
      w.userId = e.id;
      w.username = name;
      w.avatarIndex = avatar;
      w.scoreText = UtilitiesManager::HandleLeaderboardNumbers(e.score);
      if (own) {
        // The player already stands among the top three, so the separate row is hidden after
        // having been filled above.
        yourElementLastWeek.shown = false;
        ClaimPrize(week, p, count);
      }
    }
  }
  if (!current) {
    // Shown: the week is done with (a top-three place has its claim already).
    const std::string status = GetWinningsState(week);
    if (status != kRewarded && status != kChecked) SetWinningsState(week, kChecked);
  }
  for (int p = 0; p < static_cast<int>(rows.size()); ++p)
    rows[static_cast<size_t>(p)].shown = p < scoresCount;
  if (!foundYou) {
    LeaderboardElement& own = current ? yourElement : yourElementLastWeek;
    // Has to follow the loop: the estimate needs the 50th score recorded there. The score comes
    // from the player's own data, as the board has no entry.
    UpdateLeaderboardElement(own, -1, kRows, count, StoredName(), GetWinnings(week),
                             cloud->ReadSelected(words::kItemAvatar), you, true, current);
  }
  // Rows past the last entry were never filled and would otherwise stay marked as loading.
  for (LeaderboardElement& row : rows) row.loading = false;
  yourElement.loading = yourElementLastWeek.loading = false;
  ++revision;
}

void LeaderboardManager::UpdateLeaderboardElement(LeaderboardElement& row, int place,
                                                  int scoresCount, int64_t playerCount,
                                                  const std::string& name, int64_t score,
                                                  int avatar, const std::string& userId,
                                                  bool ownRow, bool current) {
  row.avatarIndex = avatar;
  row.username = name;
  row.dataPiece = userId;
  row.score = score;
  // Told apart by address: the two own rows have a fixed height and do not take part in the list's
  // layout.
  const bool separate = &row == &yourElement || &row == &yourElementLastWeek;
  // The first places are taller: 130, 120 and 110, then 100 from the fourth on.
  row.height = separate ? 150.0f : std::max(100.0f, 130.0f - 10.0f * static_cast<float>(place));
  CloudManager* cloud = CloudManager::instance;
  const bool yours = cloud && cloud->IsYourId(userId);
  int shownPlace = place;
  if (ownRow) {
    if (yourPlacementInTop100 >= 0) {
      shownPlace = yourPlacementInTop100;
    } else {
      // Stays 0 without a 50th score, which also avoids dividing by zero. A stored total above the
      // 50th score, possible before a submission reaches the board, is held at 1.
      const float share =
          bestLastScoreInTop100 > 0
              ? static_cast<float>(std::min<double>(
                    static_cast<double>(score) / static_cast<double>(bestLastScoreInTop100), 1.0))
              : 0.0f;
      const float e = PlacementCurve(share);
      const int64_t outside = std::max<int64_t>(0, playerCount - scoresCount);
      // With a 50th score of 1000, a score of 500 and 850 players, the curve gives 0.875 and 800
      // players are outside: floor(0.125 * 800) = 100, so the place is 150, shown as 151.
      shownPlace =
          scoresCount + static_cast<int>(std::floor((1.0f - e) * static_cast<float>(outside)));
    }
  } else {
    if (place == 0) highestScoreInTop100 = score;
    if (place == scoresCount - 1) bestLastScoreInTop100 = score;
    if (yours) yourPlacementInTop100 = place;
  }
  row.place = shownPlace;
  row.loaded = true;
  row.loading = false;
  row.shown = true;
  UtilitiesManager* utilities = UtilitiesManager::instance;
  // Other players' names pass through the filter; the player sees their own name as stored.
  row.nameText = (yours || ownRow || !utilities) ? name : utilities->FilterUsername(name);
  // Places count from 0. The top three get a medal instead of a number, with text sizes 43, 41 and
  // 39; both branches set every field because rows are reused.
  if (shownPlace >= 0 && shownPlace <= 2) {
    row.medal = shownPlace;
    row.placeText.clear();
    row.scoreTextSize = 43.0f - 2.0f * static_cast<float>(shownPlace);
  } else {
    row.medal = -1;
    row.placeText = UtilitiesManager::HandleBigNumbers(shownPlace + 1, true) + ".";
    row.scoreTextSize = 37.0f;
  }
  row.scoreText = UtilitiesManager::HandleLeaderboardNumbers(score);
  // Marks the player's place inside the list only, while yourHolder also marks the separate rows.
  row.ownSlot = yours && !separate;
  row.yourHolder = yours || ownRow;
  if (current) row.alreadyLoadedOnce = true;
}
