#pragma once

#include "platform/engine/Behaviour.h"

class GameManager;

// Starts the matches the menu asks for, through the flow controller: a search for an opponent in
// a hall once the player is signed in and the room client is ready (the controller's own bot
// fallback takes over when nobody comes), the bot at once when the search cannot start, and,
// without any room service, the bot at once. It starts nothing while the new-version screen
// stops play. What may be played (a hall that is open and paid for) is the menu's to decide
// before it asks.
class MatchStarter : public Behaviour {
 public:
  // With waitForRoomService a search waits for the room client to be handed over instead of
  // playing the bot at once.
  MatchStarter(GameManager& game, bool waitForRoomService)
      : game_(game), waitForRoomService_(waitForRoomService) {}

  // Searches for an opponent in a hall (or plays the bot at once without a room service).
  void SearchOpponent(int hall);
  // Starts a match against the bot in a hall without searching.
  void PlayMatch(int hall);
  // Drops a search that is still waiting for the sign-in.
  void ForgetWantedSearch() { searchWanted_ = false; }
  // True from asking for a search until an opponent (or the bot) is found or the search ends.
  bool Searching() const { return searchWanted_ || searching_; }
  // True while a search waits for the sign-in or the room client.
  bool WaitingToSearch() const { return searchWanted_; }
  // True while the new-version screen stops play.
  static bool PlayStopped();

  void Update() override;

 private:
  // Starts the asked-for search once the sign-in is done and the room client is ready.
  void StartWantedSearch();
  // Follows a running search until someone is found or it ends.
  void WatchSearch();

  GameManager& game_;
  bool waitForRoomService_ = false;
  bool searchWanted_ = false;
  bool searching_ = false;
  int hall_ = 0;
};
