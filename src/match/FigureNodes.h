#pragma once

class Animator;
class Line;
class Node;
class Particles;
class Sprite;

// The scene parts of one figure that its controller drives, bound once by the scene builder:
// the body and its animators, the reach ring, the move marker and the drawn gesture (the local
// figure's), the lag markers, the trophy and the win, block and stun effects, the hand effect
// holders and the unfreeze and skin-change bursts. A part the builder leaves out stays nullptr
// and is skipped.
struct FigureNodes {
  // The body: the mirror node (handedness), legs, torso, hands, head, shadow, racket.
  Node* flip = nullptr;
  Node* legs = nullptr;
  Animator* legsAnimator = nullptr;
  Node* torso = nullptr;
  Animator* torsoAnimator = nullptr;
  Animator* handsAnimator = nullptr;
  Node* head = nullptr;
  Node* shadow = nullptr;
  Node* racket = nullptr;
  Animator* figureAnimator = nullptr;

  // The reach ring; the move marker and the gesture line of the local figure.
  Node* rangeRing = nullptr;
  Sprite* rangeRingSprite = nullptr;
  Node* moveMarker = nullptr;
  Animator* moveMarkerAnimator = nullptr;
  Line* gestureLine = nullptr;

  // The lag markers, the trophy, the win, block and stun effects.
  Node* playerLaggingHolder = nullptr;
  Node* playerLaggingHolder2 = nullptr;
  Node* trophy = nullptr;
  Node* winEffect = nullptr;
  Node* blockEffect = nullptr;
  Node* stunEffect = nullptr;

  // Special moves: the hand effect holders, the unfreeze and skin-change bursts.
  Node* rightHandHolder = nullptr;
  Node* leftHandHolder = nullptr;
  Particles* unfreezeParticles = nullptr;
  Particles* skinChangeParticles = nullptr;
};
