// The week's winnings in the player's data, their submission into the week's shared board, the
// cash prize of last week's top three, and the online counter.
#include "economy/LeaderboardManager.h"

#include <algorithm>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "game/UtilitiesManager.h"
#include "platform/ports/CloudDatabase.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// Keeps the player's weekly match winnings, sends the running total into the shared board of the
// week and pays last week's prize. Every change to a week follows one path: WeekMap hands out a
// copy, the method edits it, and WriteWeek stores the whole entry back. AddWinnings stores first
// and then calls SubmitWinnings, whose transaction updates the board. The prize takes two steps,
// ClaimPrize when the board arrives and CollectPrize on closing, and the week's status word
// decides what may still happen. The online counter runs apart from this, on its own timers.
LeaderboardManager* LeaderboardManager::instance = nullptr;

LeaderboardManager::LeaderboardManager() {
  // A size of exactly 1 marks the list as not built yet; InstantiateLeaderboard copies this one
  // row until there are kRows.
  rows.resize(1);
  yourElement.height = yourElementLastWeek.height = 150.0f;
}

// Database answers can arrive after the manager is gone. Their callbacks hold a weak pointer to
// this flag and return before touching any member.
LeaderboardManager::~LeaderboardManager() {
  *alive_ = false;
  if (instance == this) instance = nullptr;
}

void LeaderboardManager::Awake() {
  instance = this;
}

bool LeaderboardManager::BoardsOff() const {
  CloudManager* cloud = CloudManager::instance;
  // Without a cloud manager the boards count as off. Otherwise only the exact text "off" disables
  // them.
  return !cloud || cloud->ReadSettings("leaderboardsStatus").ToText() == "off";
}

std::string LeaderboardManager::Week(bool current) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return {};
  std::string week = cloud->GetServerDateKey(current);
  // While the week is unknown the time is requested at most every 30 seconds: a request at 100 s
  // allows the next one after 130 s. The starting value of -1000 lets the first one through at
  // once. The key returned now is still empty, so callers must cope with that and try again later.
  if (week.empty() && cloud->db && time() - lastTimeSync_ > 30.0) {
    // Without the server's time there is no week; ask for it again now and then.
    lastTimeSync_ = time();
    cloud->db->SyncServerTime();
  }
  return week;
}

// ---------------------------------------------------------------- the player's weeks

DataMap LeaderboardManager::WinningsMap() const {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return {};
  // The map belongs to this local value, so a copy is returned and not a pointer into it.
  const DataValue stored = cloud->Read(DataManager::winningsKey);
  const DataMap* map = stored.AsMap();
  return map ? *map : DataMap();
}

DataMap LeaderboardManager::WeekMap(std::string_view week) const {
  return data::MapOrEmpty(WinningsMap(), week);
}

// Replaces the week's entry as a whole, so weekMap must start from WeekMap(week) or the score,
// status, history or claim it lacks is lost. Pass dropOldWeeks only once the server's week is
// known: with empty keys the loop would match none of the stored weeks and erase them.
void LeaderboardManager::WriteWeek(std::string_view week, DataMap weekMap, bool dropOldWeeks) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud || week.empty()) return;
  DataMap winnings = WinningsMap();
  if (dropOldWeeks) {
    // Only this week's and last week's keys stay.
    const std::string thisWeek = cloud->GetServerDateKey(true);
    const std::string lastWeek = cloud->GetServerDateKey(false);
    for (auto it = winnings.begin(); it != winnings.end();) {
      if (it->first != thisWeek && it->first != lastWeek) {
        it = winnings.erase(it);
      } else {
        ++it;
      }
    }
  }
  winnings[std::string(week)] = std::move(weekMap);
  cloud->Write(DataManager::winningsKey, std::move(winnings));
}

int64_t LeaderboardManager::GetWinnings(std::string_view week) const {
  return data::Int64(WeekMap(week), "score");
}

std::string LeaderboardManager::GetWinningsState(std::string_view week) const {
  const DataMap map = WeekMap(week);
  const DataValue* status = data::Find(map, "status");
  return status && status->AsText() ? *status->AsText() : std::string(kEmpty);
}

// Changes only the status word; the score, the opponents and a claim are carried over. A week
// without an entry gets one.
void LeaderboardManager::SetWinningsState(std::string_view week, std::string_view status) {
  DataMap map = WeekMap(week);
  map["status"] = std::string(status);
  WriteWeek(week, std::move(map), false);
}

bool LeaderboardManager::HasPlayedAgainstUserThisWeek(std::string_view userId) const {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return false;
  // Reads the key directly because Week() may request the time and changes lastTimeSync_, which a
  // const method cannot do. An unknown week answers false.
  const std::string week = cloud->GetServerDateKey(true);
  if (week.empty()) return false;
  const std::vector<std::string> history = data::TextList(WeekMap(week), "opponentHistory");
  return std::find(history.begin(), history.end(), userId) != history.end();
}

void LeaderboardManager::AddUserToWinningsHistory(std::string_view userId) {
  const std::string week = Week(true);
  if (week.empty() || userId.empty()) return;
  DataMap map = WeekMap(week);
  const DataList* found = data::FindList(map, "opponentHistory");
  // Works on a copy of the list, since the found pointer leads into the map whose field is
  // replaced below.
  DataList history = found ? *found : DataList();
  // A known opponent ends the call without a write and keeps the old position in the history.
  for (const DataValue& id : history)
    if (id.ToText() == userId) return;
  // The newest goes last, so trimming from the front drops the oldest: with 100 stored, the 101st
  // pushes out the first.
  history.emplace_back(std::string(userId));
  while (static_cast<int>(history.size()) > kHistoryLength) history.erase(history.begin());
  map["opponentHistory"] = std::move(history);
  WriteWeek(week, std::move(map), false);
}

void LeaderboardManager::AddWinnings(int64_t amount) {
  CloudManager* cloud = CloudManager::instance;
  const std::string week = Week(true);
  if (!cloud || week.empty() || BoardsOff()) return;
  const std::string status = GetWinningsState(week);
  // Only a week with no status or "submitted" still grows. Once it is denied, checked or rewarded,
  // further wins change neither the stored total nor the board.
  if (status != kEmpty && status != kSubmitted) return;
  DataMap map = WeekMap(week);
  const int64_t total = data::Int64(map, "score") + amount;
  map["score"] = total;
  // Must be read before the status is set below. A week without a status means this is the
  // player's first submission, which raises the board's playerCount by one.
  const bool hadStatus = data::Find(map, "status") != nullptr;
  map["status"] = std::string(kSubmitted);
  const DataValue capValue = cloud->ReadSettings("leaderboardsMaxSubmit");
  if (!capValue.IsNull()) {
    const int64_t cap = capValue.ReadInt64();
    const int64_t wins = DataManager::instance
                             ? DataManager::instance->GetStat(nullptr, DataManager::statsWinsKey)
                             : 0;
    // Two limits apply: one win may not exceed the cap, and the total may not exceed the cap times
    // the recorded wins plus one. With a cap of 1000 and 4 wins the total may reach 5000, so 5200
    // is denied, and so is a single win of 1200 at any total. Without the setting nothing is
    // checked.
    if (cap < amount || cap * (wins + 1) < total) {
      map["status"] = std::string(kDenied);
      Log::Warning("Weekly winnings over the cap: denied for week " + week);
      // The denied total is stored as well, but the return skips the submission, so the board
      // never receives it.
      WriteWeek(week, std::move(map), true);
      return;
    }
  }
  WriteWeek(week, std::move(map), true);
  SubmitWinnings(cloud->GetUserId(), total, !hadStatus);
}

void LeaderboardManager::SubmitWinnings(const std::string& userId, int64_t total, bool addToCount) {
  CloudManager* cloud = CloudManager::instance;
  const std::string week = Week(true);
  if (!cloud || !cloud->db || week.size() != 6) return;
  // What the entry holds is read now: the transaction may run again, off the main thread.
  const int avatar = cloud->ReadSelected(words::kItemAvatar);
  // The board shows names as the game shows them: a player not named yet, or whose name the
  // filter hides, is "Player" (the board refuses an empty or unclean name).
  const std::string stored = cloud->Read(DataManager::usernameKey).ToText();
  const std::string name = UtilitiesManager::instance
                               ? UtilitiesManager::instance->FilterUsername(stored)
                               : (stored.empty() ? std::string("Player") : stored);
  const int trophy = cloud->ReadAmount(DataManager::trophyKey);
  // Captures plain values only and derives everything else from the document it is handed, so a
  // repeated run starts from the fresh board and does not add to an earlier attempt.
  CloudDatabase::TransactionUpdate update =
      [userId, total, addToCount, avatar, name,
       trophy](const DocumentResult& current) -> std::optional<DataMap> {
    DataMap document = current.exists ? current.fields : DataMap();
    const int64_t count = data::Int64(document, "playerCount");
    DataMap scores = data::MapOrEmpty(document, "Scores");
    bool enters = true;
    // Only a newcomer to a full board has to displace somebody. A player already listed just has
    // the entry replaced further down.
    if (scores.size() >= static_cast<size_t>(kRows) && !scores.count(userId)) {
      auto lowest = scores.end();
      int64_t lowestScore = 0;
      for (auto it = scores.begin(); it != scores.end(); ++it) {
        const DataMap* entry = it->second.AsMap();
        const int64_t score = entry ? data::Int64(*entry, "score") : 0;
        // The strict comparison keeps the first of several equal lowest entries. An entry that is
        // not a map counts as score 0.
        if (lowest == scores.end() || score < lowestScore) {
          lowest = it;
          lowestScore = score;
        }
      }
      // A tie does not get in: with a lowest score of 800, a total of 800 stays out and 801
      // enters. A player left out is still counted on a first submission, so the document is then
      // written with the scores unchanged; otherwise nullopt is returned in place of a document.
      if (lowestScore >= total) {
        if (!addToCount) return std::nullopt;
        enters = false;
      } else {
        // Leaves 49 entries, and the player's own brings the board back to 50.
        scores.erase(lowest);
      }
    }
    if (enters)
      scores[userId] =
          DataMap{{"avatar", avatar}, {"username", name}, {"score", total}, {"trophy", trophy}};
    DataMap written;
    written["Scores"] = std::move(scores);
    written["playerCount"] = addToCount ? count + 1 : count;
    return written;
  };
  cloud->db->RunTransaction(std::string(kBoardsCollection), week, std::move(update),
                            [](const WriteResult& result) {
                              if (result.ok) {
                                Log::Info("Weekly winnings: Success");
                              } else {
                                Log::Warning("Weekly winnings: Failed? " + result.error);
                              }
                            });
}

int LeaderboardManager::GetRewardForPlacement(int place) const {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud || place < 0 || place > 2) return 0;
  const DataValue rewards = cloud->ReadSettings("leaderboardRewards");
  const DataList* list = rewards.AsList();
  // The setting may list fewer than three prizes; with two entries, place 2 gets 0.
  if (!list || static_cast<size_t>(place) >= list->size()) return 0;
  return (*list)[static_cast<size_t>(place)].ReadInt32();
}

// ---------------------------------------------------------------- last week's prize

bool LeaderboardManager::CheckForLastWeeksResults() {
  if (BoardsOff()) return false;
  const std::string week = Week(false);
  if (week.empty()) return false;
  const std::string status = GetWinningsState(week);
  const bool claimPending = data::Find(WeekMap(week), kPrizeClaimKey) != nullptr;
  // "submitted" and "denied" both lead to the results. "checked" does so only while a claim waits,
  // which is the case of a game stopped between ClaimPrize and CollectPrize.
  if (status == kEmpty || status == kRewarded || (status == kChecked && !claimPending))
    return false;
  // Marked "checked" once the board has arrived and been shown (a claim comes with it), so a
  // game stopped before then shows it again.
  OpenLastWeeksResults();
  return true;
}

void LeaderboardManager::ClaimPrize(const std::string& week, int place, int64_t playerCount) {
  // Set before the early returns below, so a board shown again for a waiting claim still
  // congratulates the player.
  congratsShown = true;
  const int prize = GetRewardForPlacement(place);
  congratsPrizeText = "+" + std::to_string(prize);
  DataMap map = WeekMap(week);
  const std::string status = GetWinningsState(week);
  if (status == kRewarded) return;
  if (data::Find(map, kPrizeClaimKey)) return;  // claimed before: collected on closing
  // With 500 players and a prize above 0 the claim and "checked" go into one write. With 499 the
  // week goes straight to "rewarded", without a claim, and closing the results finds nothing to
  // pay.
  if (playerCount >= kMinPlayersForPrize && prize > 0) {
    map[std::string(kPrizeClaimKey)] = prize;
    map["status"] = std::string(kChecked);
  } else {
    map["status"] = std::string(kRewarded);
  }
  WriteWeek(week, std::move(map), false);
}

void LeaderboardManager::CollectPrize(const std::string& week) {
  DataMap map = WeekMap(week);
  const DataValue* claim = data::Find(map, kPrizeClaimKey);
  if (!claim) return;
  // Read before the erase, because claim points into the map.
  const int prize = claim->ReadInt32();
  map.erase(std::string(kPrizeClaimKey));
  map["status"] = std::string(kRewarded);
  // The cash and the end of the claim land in the player's data in the same frame, so they are
  // uploaded together.
  CollectionManager* collection = CollectionManager::instance;
  if (!collection ||
      (prize > 0 && !collection->ModifyAmount(words::kAmountSpecialCurrency, prize, nullptr))) {
    // Only the local copy has changed so far. Returning here leaves the stored claim in place, and
    // the next closing tries the payment again.
    Log::Warning("Last week's prize could not be paid; it stays claimed");
    return;
  }
  Log::Info("Last week's prize paid: " + std::to_string(prize));
  // Written only after the payment succeeded. From here on the stored entry has no claim, so
  // another closing returns early and pays nothing.
  WriteWeek(week, std::move(map), false);
}

// ---------------------------------------------------------------- the online counter

void LeaderboardManager::SaveOnlineCount(std::string_view region, int64_t amount) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud || !cloud->foundSettings || cloud->ReadSettings("showPlayerCount").ToText() != "on")
    return;
  if (time() < playerCountSubmitTime) return;
  // The interval runs from this attempt, whether or not the write succeeds: one at 50 s holds back
  // the next until 650 s.
  playerCountSubmitTime = time() + kCountSubmitIntervalMinutes * 60.0;
  if (!UtilitiesManager::IsEntryValidRegion(region) || amount <= 0 || !cloud->db) return;
  const std::string field(region);
  cloud->db->RunTransaction(
      std::string(kCountersCollection), std::string(kCountersDocument),
      [field, amount](const DocumentResult& current) -> std::optional<DataMap> {
        // Starts from the stored document and replaces a single field, so the counts of the other
        // regions survive.
        DataMap document = current.exists ? current.fields : DataMap();
        document[field] = amount;
        return document;
      },
      [](const WriteResult& result) {
        if (!result.ok) Log::Warning("Online count not saved: " + result.error);
      });
}

void LeaderboardManager::LoadOnlineCount() {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud || !cloud->foundSettings || cloud->ReadSettings("showPlayerCount").ToText() != "on")
    return;
  if (time() < playerCountLoadTime) return;
  playerCountLoadTime = time() + kCountLoadIntervalMinutes * 60.0;
  if (!cloud->db) return;
  std::weak_ptr<bool> alive = alive_;
  cloud->db->Get(std::string(kCountersCollection), std::string(kCountersDocument),
                 [this, alive](const DocumentResult& result) {
                   // The manager may have been destroyed while the read was under way; this check
                   // must come before any use of this.
                   if (auto a = alive.lock(); !a || !*a) return;
                   if (!result.ok) {
                     Log::Warning("Online count not loaded: " + result.error);
                     return;
                   }
                   // A missing document, or one with 20 or more fields, sends no signal at all, so
                   // listeners hear nothing rather than a zero.
                   if (!result.exists || result.fields.size() >= 20) return;
                   // Fields not named after a valid region are skipped and negative counts add
                   // nothing: 120, -5 and 30 give 150.
                   int64_t sum = 0;
                   for (const auto& [region, value] : result.fields)
                     if (UtilitiesManager::IsEntryValidRegion(region))
                       sum += std::max<int64_t>(0, value.ReadInt64());
                   onlineCountLoaded.Emit(sum);
                 });
}
