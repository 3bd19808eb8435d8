#pragma once

class MinigameCourt;
class ScoreHandler;
class World;

// Builds the minigames' parts of a court beside its match controller: the robot ("Robots"),
// the five Targets rows with their moving targets ("TargetsWorld"), the wandering bags and the
// shark of the bag hunt ("BagHuntWorld"), and the behaviour that plays them. All start hidden;
// hall entry shows the ones its game mode uses.
class MinigameScene {
 public:
  // Builds the parts into the world for the controller; returns what plays them.
  static MinigameCourt* Build(World& world, ScoreHandler& score);
};
