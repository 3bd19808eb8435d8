#pragma once

struct CourtPorts;
class Movement;
class ScoreHandler;
class World;

// Builds the court of a match into a game world: the match controller, the table, the ball's
// nodes, both figures and the match overlay, with every part wired to the behaviours that drive
// it and the court to the ports it asks the rest of the game through. Pictures are named by
// plain words ("ball", "table", "racket") that the art in assets/art matches.
class MatchScene {
 public:
  // What was built.
  struct Parts {
    ScoreHandler* score = nullptr;
    Movement* you = nullptr;
    Movement* opponent = nullptr;
  };
  // Builds the match scene into the world, asking the rest of the game through the ports (which
  // must outlive the world), and makes its controller the running one (ScoreHandler::instance,
  // cleared when the world goes).
  static Parts Build(World& world, const CourtPorts& ports);
};
