#pragma once

#include "flow/GameEnd.h"
#include "game/CourtPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class LocalPlayerRecord;
class GameManager;
class Node;
class ScoreHandler;
class World;

// The quick match the window opens with until the menus are in the game: a search for an
// opponent in hall 0 (the bot takes the place of one who does not come in time), played with the
// mouse from the first serve to the end. The match screens show the search, the match and the
// results, whose "Play again" searches again. Without a room service the bot is played at once.
class QuickMatch : public Behaviour {
 public:
  QuickMatch(GameManager* game, ScoreHandler* score, LocalPlayerRecord* offlineRecord,
             bool waitForRoomService)
      : game_(game),
        score_(score),
        offlineRecord_(offlineRecord),
        waitForRoomService_(waitForRoomService) {}

  // Builds the hall's dressing and the match scene into the world and starts the quick match.
  // The court asks the rest of the game through the ports (the flow controller built here is
  // their host); without player data the match ends are added to the offline record.
  // With a room service the first search waits for the room client to be handed over instead of
  // playing the bot at once.
  static QuickMatch* Build(World& world, CourtPorts ports, LocalPlayerRecord& offlineRecord,
                           bool waitForRoomService);

  void Start() override;
  void Update() override;

  // Searches for an opponent in hall 0 once the player's data is there; plays the bot at once
  // when the game has no room service or the search cannot start.
  void SearchOpponent();
  // Starts a match against the bot in hall 0 without searching.
  void PlayMatch();
  // True from asking for a search until an opponent (or the bot) is found or the search ends.
  bool Searching() const { return searchWanted_ || searching_; }

 private:
  // Adds a match end to the offline record (a game without player data).
  void RecordOffline(const GameEnd& end);
  // Starts the asked-for search once the sign-in is done and the room client is ready.
  void StartWantedSearch();
  // Follows a running search: the match set-up takes over when someone is found.
  void WatchSearch();
  GameManager* game_ = nullptr;
  ScoreHandler* score_ = nullptr;
  LocalPlayerRecord* offlineRecord_ = nullptr;  // added to when there is no player data
  bool waitForRoomService_ = false;
  // What the flow controller announces: a match end, an opponent or the bot found for the
  // running search.
  Connection onGameEnded_;
  Connection onPlayersJoined_;
  bool searchWanted_ = false;
  bool searching_ = false;
  bool playersJoined_ = false;
};
