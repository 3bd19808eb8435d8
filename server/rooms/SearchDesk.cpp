/*
 * Keeps two lists of searches: those already answered as failed and those held back. HoldOrAnswer
 * puts a new search on one or the other; a held one leaves through TakeHeld when a room opens or
 * through TakeExpired when its time is up.
 */
#include "server/rooms/SearchDesk.h"

#include <algorithm>

SearchDesk::SearchDesk(double rememberSeconds, double holdSeconds)
    : rememberSeconds_(rememberSeconds), holdSeconds_(holdSeconds) {}

bool SearchDesk::Alike(const Search& a, const Search& b) {
  return a.region == b.region && a.maxPlayers == b.maxPlayers && a.expected == b.expected;
}

bool SearchDesk::HoldOrAnswer(const Search& search, const Searching& searching) {
  // With a memory of 5 seconds, a search at 100 drops failures from before 95.
  double oldest = search.at - rememberSeconds_;
  std::erase_if(failed_, [&](const Search& old) { return old.at < oldest; });
  bool earlier = std::any_of(failed_.begin(), failed_.end(), [&](const Search& old) {
    // A session's own earlier failure must not hold it back, or it would wait for itself.
    return old.session != search.session && Alike(old, search) && searching(old.session);
  });
  if (earlier) {
    held_.push_back(search);
    return true;
  }
  failed_.push_back(search);
  return false;
}

std::vector<SearchDesk::Search> SearchDesk::TakeHeld(const std::string& region) {
  std::vector<Search> taken;
  std::erase_if(held_, [&](Search& search) {
    if (search.region != region) return false;
    taken.push_back(std::move(search));
    return true;
  });
  return taken;
}

void SearchDesk::Hold(Search search) {
  held_.push_back(std::move(search));
  // A search given back is older than ones held since, and TakeHeld hands them out in list order.
  std::sort(held_.begin(), held_.end(),
            [](const Search& a, const Search& b) { return a.at < b.at; });
}

std::vector<SearchDesk::Search> SearchDesk::TakeExpired(double now) {
  std::vector<Search> expired;
  std::erase_if(held_, [&](Search& search) {
    if (now - search.at < holdSeconds_) return false;
    expired.push_back(std::move(search));
    return true;
  });
  for (Search search : expired) {
    // Only the remembered copy gets the new time, since this player starts opening a room now; the
    // caller gets the original times.
    search.at = now;
    failed_.push_back(std::move(search));
  }
  return expired;
}
