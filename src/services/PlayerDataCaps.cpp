/*
 * Brings a player's document within the game's limits, in place. Apply goes through the match
 * history, the name and the three amounts in turn, and adds a line to its result for each value it
 * changes. Keys that are absent stay absent, and a document already within the limits gives an
 * empty result.
 */
#include "services/PlayerDataCaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/Utf8.h"
#include "game/UtilitiesManager.h"
#include "services/DataManager.h"

namespace {

// An amount as a whole number from 0 to the largest 32-bit one: numbers beyond it are held at
// it, numbers below 0 at 0, texts that read as a number become it; anything else is 0.
DataValue CountableAmount(const DataValue& value) {
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (std::optional<int64_t> whole = value.ParseInt64())
    return std::clamp<int64_t>(*whole, 0, kMost);
  // NaN is ruled out first because clamp would let it through, and the clamp comes before the cast
  // because converting a double outside the integer's range is undefined. So 12.7 becomes 12, and
  // -0.5 floors to -1 and ends at 0.
  if (std::optional<double> number = value.ParseDouble(); number && !std::isnan(*number))
    return static_cast<int64_t>(std::clamp<double>(std::floor(*number), 0.0, double(kMost)));
  return int64_t{0};
}

}  // namespace

std::string PlayerDataCaps::CleanName(std::string_view name) {
  return utf8::Clean(name, kMaxNameBytes, static_cast<size_t>(UtilitiesManager::kMaxNameLength));
}

std::vector<std::string> PlayerDataCaps::Apply(DataMap& data) {
  std::vector<std::string> changed;
  if (auto it = data.find(DataManager::matchHistoryKey); it != data.end()) {
    if (DataList* history = it->second.AsList()) {
      const size_t longest = static_cast<size_t>(DataManager::kMatchHistoryLength);
      if (history->size() > longest) {
        // The line is written before the erase because it quotes the old size. Entries go from the
        // front, so the list must run from oldest to newest.
        changed.push_back("the match history was cut from " + std::to_string(history->size()) +
                          " to the newest " + std::to_string(longest) + " matches");
        history->erase(history->begin(),
                       history->begin() + static_cast<std::ptrdiff_t>(history->size() - longest));
      }
    }
  }
  if (auto it = data.find(DataManager::usernameKey); it != data.end()) {
    if (const std::string* name = it->second.AsText()) {
      std::string clean = CleanName(*name);
      // name points into the stored value, so it is compared before the assignment below replaces
      // that text.
      if (clean != *name) {
        changed.push_back("the name was cleaned to \"" + clean + "\"");
        it->second = clean;
      }
    } else {
      changed.push_back("the name was not a text and was dropped");
      data.erase(it);
    }
  }
  for (std::string_view key :
       {DataManager::coinsKey, DataManager::cashKey, DataManager::trophyKey}) {
    auto it = data.find(key);
    if (it == data.end()) continue;
    DataValue countable = CountableAmount(it->second);
    if (countable != it->second) {
      changed.push_back(std::string(key) + " \"" + it->second.ToText().substr(0, 40) +
                        "\" was read as " + countable.ToText());
      it->second = std::move(countable);
    }
  }
  return changed;
}
