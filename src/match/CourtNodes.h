#pragma once

#include <vector>

class Animator;
class BallScript;
class MinigameCourt;
class Movement;
class Node;
class Text;

// The scene parts of a court that its match controller drives, bound once by the scene builder:
// the two figures, the ball's nodes, the table and camera, the hit and point texts, the score,
// the serving indicator, the silent-opponent panel, the guide, the resume screen, the special
// bar, the glue splats and the pots. A part the builder leaves out stays nullptr and is skipped.
struct CourtNodes {
  // The two figures on the court.
  Movement* yourMovementScript = nullptr;
  Movement* opponentMovementScript = nullptr;

  // The ball: its drawn parts, the carrier, the bend node under it, the drawn ball under that,
  // and the ghost whose pace the carrier catches up with.
  BallScript* ballScript = nullptr;
  Node* ballHolder = nullptr;
  Node* curveSimulatedTransform = nullptr;
  Node* graphicsSimulatedTransform = nullptr;
  Node* ballGraphicsHolder = nullptr;
  Node* ghostBallHolder = nullptr;

  // The table with its half flashes, the camera, the hall's lights.
  Node* table = nullptr;
  Animator* tableAnimator = nullptr;
  Animator* tableFlashYou = nullptr;
  Animator* tableFlashOpponent = nullptr;
  Node* cameraFollower = nullptr;
  Animator* cameraAnimator = nullptr;
  Animator* hallLights = nullptr;

  // The arrow toward a ball out of view, the hit feedback at the ball.
  Node* outOfViewArrow = nullptr;
  Animator* outOfViewArrowAnimator = nullptr;
  Node* hitFeedback = nullptr;
  Text* hitFeedbackText = nullptr;
  Animator* hitFeedbackAnimator = nullptr;

  // The match overlay: scores, the point's and the announcements' texts, the serving indicator,
  // the silent-opponent panel, the guide, the resume screen, the quick-message symbol, the pots.
  Text* yourScoreText = nullptr;
  Text* opponentScoreText = nullptr;
  Animator* yourScoreAnimator = nullptr;
  Animator* opponentScoreAnimator = nullptr;
  Text* pointText = nullptr;
  Animator* pointTextAnimator = nullptr;
  Text* announcementText = nullptr;
  Animator* announcementAnimator = nullptr;
  Node* servingIndicator = nullptr;
  Node* servingIndicatorArrow = nullptr;
  std::vector<Node*> servingIndicatorHints;
  Node* forfeitPanel = nullptr;
  Text* forfeitTitleText = nullptr;
  Text* forfeitTimerText = nullptr;
  Text* guideText = nullptr;
  Animator* guideAnimator = nullptr;
  Node* resumeScreen = nullptr;
  Node* quickMessageSymbol = nullptr;
  Node* winnersPot = nullptr;
  Node* tournamentPot = nullptr;

  // The special bar: the bar, its fill, bottom image and dividers; the glue splats' holder.
  Node* specialBarUI = nullptr;
  Node* specialBarFill = nullptr;
  Animator* specialBarAnimator = nullptr;
  Node* specialBarBottom = nullptr;
  Node* specialBarDividers = nullptr;
  Node* glueHolder = nullptr;

  // The minigames' parts (targets, robot, bag hunt) and what plays them.
  MinigameCourt* minigames = nullptr;
};
