#pragma once

class Node;
class World;

// Builds the court of a hall into a world: hall dressing, play area, table with net and halves,
// both figures, the ball with its shadows and trail, marks and the match's interface. The match
// logic hangs its behaviours on these nodes (or builds its own scene and leaves this one out).
class SceneBuilder {
 public:
  // The court as built: the nodes the match logic drives. The names of the ball chain follow
  // the match controller's fields (ballHolder, curveSimulatedTransform,
  // graphicsSimulatedTransform, ballGraphicsHolder).
  struct Court {
    Node* hall = nullptr;   // the hall's dressing behind the court
    Node* court = nullptr;  // the play area on the floor
    Node* table = nullptr;  // the table (moved by its jolt); its halves flash on bounces
    Node* ownHalfFlash = nullptr;
    Node* opponentHalfFlash = nullptr;
    Node* net = nullptr;
    Node* player = nullptr;       // the local figure, at (0, -9)
    Node* opponent = nullptr;     // the other figure, at (0, 9)
    Node* rangeRing = nullptr;    // the local figure's reach
    Node* moveMarker = nullptr;   // where the local figure runs to
    Node* gestureLine = nullptr;  // the swipe being drawn (a Line)
    Node* ballHolder = nullptr;   // the carrier the rally rules test
    Node* curveSimulatedTransform = nullptr;
    Node* graphicsSimulatedTransform = nullptr;
    Node* ballGraphicsHolder = nullptr;  // the drawn ball: its scale is the drawn height
    Node* ballSpin = nullptr;            // spin indicator on the ball
    Node* groundShadow = nullptr;
    Node* tableShadow = nullptr;
    Node* bounceMark = nullptr;
    Node* outOfViewArrow = nullptr;
    Node* hud = nullptr;  // the match's interface: scores and counters
    Node* yourScoreText = nullptr;
    Node* opponentScoreText = nullptr;
  };

  // Builds the court into the world.
  static Court BuildCourt(World& world);
};
