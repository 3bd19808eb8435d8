#pragma once

#include <string_view>

#include "common/DataValue.h"

// The records of the match history the profile shows: one map a match, newest last, at most
// the longest history the player's data keeps.
class MatchHistory {
 public:
  // A match history record, seen from side 1.
  static DataMap MakeMatchRecord(std::string_view name1, std::string_view name2, int avatar1,
                                 int avatar2, std::string_view winner, int score1, int score2,
                                 int move1, int move2, int hall);
  // Appends a record to a history, dropping the oldest beyond the longest history kept.
  static void AppendMatchRecord(DataList& history, DataMap record);
};
