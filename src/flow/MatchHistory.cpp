/*
 * Builds one match's record as a map of ten named values and appends such records to a list of
 * limited length, cutting from the front.
 */
#include "flow/MatchHistory.h"

#include <cstddef>

#include "services/DataManager.h"

DataMap MatchHistory::MakeMatchRecord(std::string_view name1, std::string_view name2, int avatar1,
                                      int avatar2, std::string_view winner, int score1, int score2,
                                      int move1, int move2, int hall) {
  return DataMap{{"Name1", DataValue(name1)},     {"Name2", DataValue(name2)},
                 {"Avatar1", DataValue(avatar1)}, {"Avatar2", DataValue(avatar2)},
                 {"Winner", DataValue(winner)},   {"Score1", DataValue(score1)},
                 {"Score2", DataValue(score2)},   {"Move1", DataValue(move1)},
                 {"Move2", DataValue(move2)},     {"Hall", DataValue(hall)}};
}

// The append comes first, so the new record counts towards the limit: at a limit of 20, a list of
// 20 becomes 21 and drops its first entry.
void MatchHistory::AppendMatchRecord(DataList& history, DataMap record) {
  history.emplace_back(std::move(record));
  const size_t longest = static_cast<size_t>(DataManager::kMatchHistoryLength);
  if (history.size() > longest)
    history.erase(history.begin(),
                  history.begin() + static_cast<std::ptrdiff_t>(history.size() - longest));
}
