#pragma once

class Movement;
class ScoreHandler;
class World;

// Adds the special moves' scene parts to a built match: each move's head, particles and trail
// on the ball, the launch flashes and shockwave, the laser beam, the eagle, the aimed-shot mark,
// the bolt, the cannon's fire, the curse and asteroid breaks, the glue splats, the special bar's
// bottom and dividers; and on each figure its sprite slots, hand effects ("Rage" and the rest),
// stun stars and the unfreeze and skin-change bursts. Pictures are the art in assets/art.
class SpecialsScene {
 public:
  // Builds the parts into the world and wires them to the controller and the two figures.
  static void Build(World& world, ScoreHandler* score, Movement* you, Movement* opponent);
  // Gives a figure its sprite slots (the nodes the skins dress) when it has none yet.
  static void BuildFigureSlots(World& world, Movement* figure);
};
