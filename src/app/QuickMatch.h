#pragma once

#include <cstddef>
#include <vector>

#include "flow/GameEnd.h"
#include "game/CourtPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Animator;
class Sprite;

class LocalPlayerRecord;
class GameManager;
class Node;
class ScoreHandler;
class Text;
class World;

// The quick match the window opens with until the menus are in the game: a search for an
// opponent in hall 0 (the bot takes the place of one who does not come in time), a normal match
// played with the mouse from the first serve to the end, then a simple end card with the result
// and "Play again", which searches again. Without a room service the bot is played at once.
class DataManager;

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
  // True while the end card is shown.
  bool EndCardShown() const;
  // True from asking for a search until an opponent (or the bot) is found or the search ends.
  bool Searching() const { return searchWanted_ || searching_; }

 private:
  void BuildEndCard();
  void ShowEndCard();
  // Starts the asked-for search once the sign-in is done and the room client is ready.
  void StartWantedSearch();
  // Follows a running search: the match set-up takes over when someone is found.
  void WatchSearch();
  // A search that ended without an opponent: the end card tells why.
  void ShowSearchEnded();
  // Dresses both figures for the next match: yours from your lineup, the bot in another skin.
  void DressFigures();
  bool TouchOnButton() const;
  // Texts and flashes that the match shows through their animators: each request shows the
  // element, which then fades out.
  struct Fade {
    Animator* animator = nullptr;
    Text* text = nullptr;
    Sprite* sprite = nullptr;
    float peak = 1.0f;
    float duration = 1.0f;
    size_t seen = 0;
    float left = 0.0f;
  };
  void AddFade(Animator* animator, Text* text, Sprite* sprite, float peak, float duration);
  void RunFades(float dt);

  std::vector<Fade> fades_;

  GameManager* game_ = nullptr;
  ScoreHandler* score_ = nullptr;
  LocalPlayerRecord* offlineRecord_ = nullptr;  // added to when there is no player data
  bool waitForRoomService_ = false;
  // What the flow controller announces: a match end (the end card follows it), an opponent or
  // the bot found for the running search, the lost-connection notice shown during it.
  Connection onGameEnded_;
  Connection onPlayersJoined_;
  Connection onDisconnectShown_;
  GameEnd lastGameEnd_;
  bool gameEndSeen_ = false;
  double endCardDue_ = 0.0;  // game time by which the end card shows even if rewards still run
  static constexpr double kLongestRewardWait = 12.0;
  Node* endCard_ = nullptr;
  Text* resultText_ = nullptr;
  Text* scoreText_ = nullptr;
  Node* button_ = nullptr;
  Text* statusText_ = nullptr;
  bool searchWanted_ = false;
  bool searching_ = false;
  bool playersJoined_ = false;
  bool disconnectShown_ = false;
};
