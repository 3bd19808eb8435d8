#pragma once

class GameManager;
class Movement;
class ScoreHandler;
class World;

// Builds the court of a match into a game world: the flow controller, the match controller, the
// table, the ball's nodes, both figures and the match overlay, with every part wired to the
// behaviours that drive it. Pictures are named by plain words ("ball", "table", "racket") that
// the art in assets/art matches.
class MatchScene {
 public:
  // What was built.
  struct Parts {
    GameManager* game = nullptr;
    ScoreHandler* score = nullptr;
    Movement* you = nullptr;
    Movement* opponent = nullptr;
  };
  // Builds the match scene into the world and returns its managers.
  static Parts Build(World& world);
};
