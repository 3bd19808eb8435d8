#pragma once

#include <vector>

class Animator;
class Node;
class Text;

// The flow controller's screens and screen parts, shown and hidden as wholes: the menu, the
// hall, the match overlays, the waiting, disconnect and confirmation screens, the pop-up, the
// tool-tip, the top bar and the two figures on the table. The game scene binds them before the
// controller wakes; a part left unbound is skipped.
struct FlowScreens {
  Node* menuUi = nullptr;
  Node* mainMenuScrollMenu = nullptr;
  Node* hallWorld = nullptr;  // the hall with table and characters
  Node* ingameUi = nullptr;
  Node* specialBarUI = nullptr;
  Node* minigameUI = nullptr;
  Node* minigameResultsScreen = nullptr;
  Node* waitingScreen = nullptr;
  Node* disconnectScreen = nullptr;
  Node* leaveGameScreen = nullptr;
  Node* quitAppScreen = nullptr;
  Node* popUpHolder = nullptr;  // child 0 holds the message text as its child 1
  Node* toolTip = nullptr;      // child 0 is placed; its child 1 holds the text as its child 1
  Node* topBarCash = nullptr;
  Node* topBarPlayer = nullptr;
  Node* topBarCoins = nullptr;
  Node* topBarTrophies = nullptr;
  std::vector<Text*> statusTexts;
  Animator* transitionAnimator = nullptr;  // the hall-change curtain
  Node* tournamentScreen = nullptr;
  Node* tutorialUI = nullptr;
  Node* playerPool = nullptr;  // its children 0 and 1 are the two figures
  Node* ballHolder = nullptr;
  Animator* cameraAnimator = nullptr;
  Text* robotScoreText = nullptr;
  Node* normalPlayListContentHolder = nullptr;  // the hall cards of the normal play list

  // The two figures on the table, children 0 and 1 of playerPool, taken when the controller
  // wakes; the first is the local player's.
  Node* yourPlayerHolder = nullptr;
  Node* enemyPlayerHolder = nullptr;
  // Width of one full-screen menu section in layout units, from the screen's aspect.
  float universalSectionWidth = 0.0f;
};
