#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Behaviour.h"

class Animator;
class Sprite;

class GameManager;
class Node;
class ScoreHandler;
class Text;
class World;

// The quick match the window opens with until the menus are in the game: a normal match against
// the bot in hall 0, played with the mouse from the first serve to the end, then a simple end
// card with the result and "Play again", which starts the next match.
class DataManager;

class QuickMatch : public Behaviour {
 public:
  QuickMatch(GameManager* game, ScoreHandler* score) : game_(game), score_(score) {}

  // Builds the hall's dressing and the match scene into the world and starts the quick match.
  static QuickMatch* Build(World& world);

  void Start() override;
  void Update() override;

  // Starts a match against the bot in hall 0.
  void PlayMatch();
  // True while the end card is shown.
  bool EndCardShown() const;
  // Matches started so far.
  int matchesStarted = 0;

 private:
  void BuildEndCard();
  void ShowEndCard();
  // Dresses both figures for the next match: yours from your lineup, the bot in another skin.
  void DressFigures();
  // Writes what a finished match adds to the player's statistics.
  void RecordStatistics(DataManager& data, bool won, int opponentScore);
  // The stake of the quick match, until the halls and their fees are in the game.
  static constexpr int kEntryFee = 50;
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
  int seenGameEnds_ = 0;
  Node* endCard_ = nullptr;
  Text* resultText_ = nullptr;
  Text* scoreText_ = nullptr;
  Node* button_ = nullptr;
};
