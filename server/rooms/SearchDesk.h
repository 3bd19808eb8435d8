#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/NetValue.h"

// Makes two players who search at one level at the same moment meet. The game searches with a
// random join and, when that finds nothing, opens a room of its own; two searchers a moment
// apart would both find nothing and sit alone in two rooms. So a random join that finds nothing
// while an earlier searcher with the same wishes is still between its own failed join and its
// room is held back, and tried again as soon as a room opens in the region; held too long, it
// is answered as the failure it was. Pure bookkeeping: the service says who is still searching
// and answers the searches it is handed. Times are seconds on the caller's clock.
class SearchDesk {
 public:
  struct Search {
    uint64_t session = 0;
    std::string region;
    NetProps expected;
    int maxPlayers = 0;
    double at = 0.0;  // when the random join came in
  };
  // Whether a session is still connected and in no room.
  using Searching = std::function<bool(uint64_t session)>;

  // rememberSeconds: how long a failed searcher is expected to take to open its room;
  // holdSeconds: how long a held search waits for a room.
  SearchDesk(double rememberSeconds, double holdSeconds);

  // A random join found no room: true when it is held (answer nothing yet), false when its
  // failure is to be answered now (it is remembered for searchers coming after it).
  bool HoldOrAnswer(const Search& search, const Searching& searching);
  // The searches held in a region, oldest first, to be tried on a room just opened there; the
  // caller gives back with Hold those that found no place.
  std::vector<Search> TakeHeld(const std::string& region);
  // Holds a search again (one taken by TakeHeld that found no place).
  void Hold(Search search);
  // The held searches that waited their time out by now, to be answered as failures; each is
  // remembered as a failed searcher from now on.
  std::vector<Search> TakeExpired(double now);
  // Searches held now.
  size_t held() const { return held_.size(); }

 private:
  static bool Alike(const Search& a, const Search& b);

  double rememberSeconds_;
  double holdSeconds_;
  std::vector<Search> failed_;  // recent searches answered with a failure
  std::vector<Search> held_;
};
