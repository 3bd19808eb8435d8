#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "server/documents/LeaderboardRules.h"

class DocumentStore;
class ServerClock;

// What the server keeps beside the weekly boards: the terms a write is judged by (its clock,
// the grace period, the week's cap from the published settings) and which players were already
// counted in a week's "playerCount" (in a collection no player can reach, one record per week
// and player, made create-only so two racing writes cannot both count the same player).
class LeaderboardGuard {
 public:
  // How many counted wins a week can hold at most: the week's cap is the settings' per-match
  // cap "leaderboardsMaxSubmit" times this, unless "leaderboardsWeekCap" names it.
  static constexpr int64_t kWinsPerWeek = 1000;
  // The cap without either setting: the largest score the board shows in full.
  static constexpr int64_t kMaxScore = 1'000'000'000'000;
  // The server-only collection of counted players.
  static constexpr const char* kCountedCollection = "leaderboardCounted";

  LeaderboardGuard(DocumentStore& store, const ServerClock& clock, int64_t graceMillis);
  // The terms in force now.
  BoardTerms Terms();

  enum class Count { Counted, AlreadyCounted, Failed };
  // Records that a player is counted in a week; version gets the record's version.
  Count CountPlayer(const std::string& week, const std::string& userId, int64_t* version);
  // Forgets a record made for a write that did not land.
  void Uncount(const std::string& week, const std::string& userId, int64_t version);

 private:
  int64_t ReadWeekCap();

  DocumentStore& store_;
  const ServerClock& clock_;
  int64_t graceMillis_;
  std::mutex capMutex_;
  int64_t cap_ = kMaxScore;
  std::chrono::steady_clock::time_point capRead_{};
  bool capKnown_ = false;
};
