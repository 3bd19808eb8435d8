// How the collection's lists are ordered and how an avatar's requirement reads.
#include <algorithm>
#include <string>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "game/UtilitiesManager.h"

namespace {
// Goal and progress both pass through here, so the two halves of "3/10" are written alike.
std::string Number(int64_t value) {
  return UtilitiesManager::HandleBigNumbers(value, false);
}

// The descending order of a list by its keys; equal keys keep the list's order.
std::vector<int> ByDescendingKey(const std::vector<int>& entries, const std::vector<double>& keys) {
  // The places are sorted instead of the entries, because a key belongs to its entry by position.
  // Entries {4, 7, 2} with keys {1, 3, 3} come out as 7, 2, 4. There must be at least one key per
  // entry.
  std::vector<size_t> places(entries.size());
  for (size_t i = 0; i < places.size(); ++i) places[i] = i;
  std::stable_sort(places.begin(), places.end(),
                   [&keys](size_t a, size_t b) { return keys[a] > keys[b]; });
  std::vector<int> sorted;
  sorted.reserve(entries.size());
  for (size_t place : places) sorted.push_back(entries[place]);
  return sorted;
}

// The name of the hall a "HallWins" key ends with (hall 0 when it names none).
std::string HallNameOf(std::string_view key) {
  // The key must contain "HallWins", which GetAvatarReadableText has checked before it calls.
  const size_t at = key.find("HallWins");
  const std::string_view rest = key.substr(at + std::string_view("HallWins").size());
  // The number counts from 0, so "HallWins2" means the third hall. Without any halls the text
  // becomes "Hall 3".
  int hall = rest.empty() ? 0 : UtilitiesManager::GetIntFromString(rest);
  const HallManager* halls = HallManager::instance;
  if (!halls || halls->halls.empty()) return "Hall " + std::to_string(hall + 1);
  // A number past the list names the first hall instead of reading out of range.
  if (hall < 0 || hall >= static_cast<int>(halls->halls.size())) hall = 0;
  return halls->halls[static_cast<size_t>(hall)].hallName;
}
}  // namespace

std::string CollectionManager::GetAvatarReadableText(int avatarIndex, int64_t entrySteps) const {
  if (avatarIndex < 0 || avatarIndex >= static_cast<int>(avatars.size())) return {};
  const AvatarRecord& avatar = avatars[static_cast<size_t>(avatarIndex)];
  const std::string& key = avatar.reqKey;
  const int64_t goal = avatar.reqAmount;
  const std::string g = Number(goal);
  // Progress stops at the goal: 12 steps towards 10 read as "10/10".
  const std::string progress = Number(std::min(goal, entrySteps)) + "/" + g;
  auto sentence = [&progress](const char* head, const std::string& tail) {
    return head + progress + tail;
  };
  // A goal of 1 gets its own sentence without a count, since "1/1 games" would read badly. Other
  // counted goals put the progress between head and tail, whose spaces are part of the text.
  if (key == "Flawless") {
    return goal == 1 ? "Win a game with a perfect score"
                     : sentence("Win ", " games with a perfect score");
  }
  if (key == "Tutorial") return "Completed tutorial";
  if (key == "BestWinstreak") return sentence("Win ", " games in a row");
  // Searched for instead of compared, because a hall number can follow the word.
  if (key.find("HallWins") != std::string::npos)
    return sentence("Win ", " games in " + HallNameOf(key));
  if (key == "Winnings") return sentence("Win ", " coins");
  if (key == "GamesWon") return sentence("Win ", " games");
  if (key == "TournamentsWon") return sentence("Win ", " tournaments");
  if (key == "Shots") return sentence("Make ", " shots");
  if (key == "Curve") return sentence("Make ", " curve shots");
  if (key == "Specials") return sentence("Use ", " specials");
  if (key == "Counters") return sentence("Counter ", " specials");
  if (key == "SuperCounters") {
    return goal == 1 ? "Counter a special with a special"
                     : sentence("Counter ", " specials with a special");
  }
  // Shows just the goal, as the target is one score and not a sum of steps.
  if (key == "RobotsHiscore") return "Reach score " + g + " in Practise";
  if (key == "Jackpots") {
    return goal == 1 ? "Hit the jackpot in Targets"
                     : sentence("Hit the jackpot ", " times in Targets");
  }
  if (key == "Completionist") return sentence("Unlock ", " avatars");
  // The catalogue's own avatars for games played and the trophy record.
  if (key == "GamesPlayed") return goal <= 0 ? "Yours from the start" : sentence("Play ", " games");
  if (key == "TrophyRecord") return sentence("Reach ", " trophies");
  // A key with no sentence gives empty text.
  return {};
}

std::vector<int> CollectionManager::SortItemSelectionList(std::string_view itemType,
                                                          const std::vector<int>& shown) const {
  if (itemType == "Lineup") return shown;
  std::vector<double> keys;
  keys.reserve(shown.size());
  for (int index : shown) {
    // The whole part ranks by rarity and the small fraction puts lower indexes first: at rarity 2,
    // index 0 gets 1.9999 and index 4 gets 1.9995. The fraction stays below one rarity step while
    // the lists have fewer than 10000 items.
    double key = GetItemInfo(itemType, index, "Rarity").ReadInt32() - (index + 1) / 10000.0;
    // Ten is more than the gap between rarities, so owned items come first: an owned rarity 0 at
    // index 0 gets 9.9999, an unowned rarity 5 gets 4.9999.
    if (IsItemOwned(itemType, index)) key += 10.0;
    keys.push_back(key);
  }
  return ByDescendingKey(shown, keys);
}

std::vector<int> CollectionManager::SortCollection(std::string_view itemType) const {
  std::vector<int> order(static_cast<size_t>(std::max(0, GetItemCountWithType(itemType))));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Every other type stays in catalogue order.
  if (itemType != words::kItemAvatar) return order;
  // Unlocked avatars come first, each group in catalogue order: index 0 scores 9.9999 when
  // unlocked and -0.0001 when locked.
  std::vector<double> keys;
  for (int index : order)
    keys.push_back(-(index + 1) / 10000.0 + (IsAvatarUnlocked(index) ? 10.0 : 0.0));
  return ByDescendingKey(order, keys);
}
