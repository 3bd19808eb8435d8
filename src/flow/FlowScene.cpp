/*
 * Creates the node tree for the flow's screens and stores the pointers in the controller's
 * FlowScreens. Small helpers make hidden nodes, outlined texts, the pop-up and the tool-tip, and
 * Build puts them together under the UI root. The match's nodes are not created but borrowed from
 * ScoreHandler, which must therefore exist before Build runs for them to be bound.
 */
#include "flow/FlowScene.h"

#include <string>

#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
// Above the match overlay.
constexpr int kOrderPanels = 200;

Node* HiddenNode(World& w, Node* parent, const char* name) {
  Node* n = w.CreateNode(name, parent);
  n->SetActive(false);
  return n;
}

// The text starts empty; a higher order draws it above its background, so callers pass one more
// than their panel's.
Text* AddText(World& w, Node* parent, const char* name, float size, int order) {
  Node* n = w.CreateNode(name, parent);
  Text* t = n->AddComponent<Text>("", size);
  t->order = order;
  t->outline = Color::FromBytes(16, 20, 48);
  return t;
}

// The pop-up: holder, panel (child 0) with an icon (child 0) and the message (child 1).
Node* BuildPopUp(World& w, Node* ui) {
  Node* holder = HiddenNode(w, ui, "PopUpHolder");
  holder->localPosition = {0.0f, 520.0f};
  holder->AddComponent<Animator>();
  Node* panel = w.CreateNode("Panel", holder);
  panel->AddComponent<Sprite>("panel", Vec2{900.0f, 170.0f}, kOrderPanels);
  // Created before the message so that it becomes child 0 and the message child 1, the places by
  // which the pop-up's parts are found.
  w.CreateNode("Icon", panel);
  Text* message = AddText(w, panel, "Message", 54.0f, kOrderPanels + 1);
  message->maxWidth = 840.0f;
  return holder;
}

// The tool-tip: holder, bubble (child 0, placed at the point) with an arrow (child 0) and a body
// (child 1) holding a background (child 0) and the text (child 1).
Node* BuildToolTip(World& w, Node* ui) {
  Node* holder = HiddenNode(w, ui, "ToolTip");
  Node* bubble = w.CreateNode("Bubble", holder);
  // The arrow has to come before the body, and the background before the text, because the text is
  // reached as child 1 of child 1 of the bubble.
  w.CreateNode("Arrow", bubble);
  Node* body = w.CreateNode("Body", bubble);
  body->localPosition = {0.0f, 90.0f};
  Node* background = w.CreateNode("Background", body);
  // Orders 202 and 203 put the tool-tip above the pop-up's 200 and 201 when both are up.
  background->AddComponent<Sprite>("panel", Vec2{620.0f, 150.0f}, kOrderPanels + 2);
  Text* text = AddText(w, body, "Text", 42.0f, kOrderPanels + 3);
  text->maxWidth = 580.0f;
  return holder;
}
}  // namespace

void FlowScene::Build(World& w, GameManager& game) {
  FlowScreens& screens = game.screens();
  Node* ui = &w.uiRoot();
  screens.menuUi = HiddenNode(w, ui, "MenuUi");
  // Not hidden itself: it sits under the hidden MenuUi, so showing the menu needs just the one
  // switch.
  screens.mainMenuScrollMenu = w.CreateNode("MainMenuScrollMenu", screens.menuUi);
  screens.normalPlayListContentHolder = w.CreateNode("NormalPlayList", screens.mainMenuScrollMenu);
  // Has no parent, unlike the screens, because the hall belongs to the world and not to the UI
  // root.
  screens.hallWorld = HiddenNode(w, nullptr, "HallWorld");
  screens.minigameUI = HiddenNode(w, ui, "MinigameUi");
  screens.robotScoreText = AddText(w, screens.minigameUI, "RobotScore", 90.0f, kOrderPanels);
  screens.minigameResultsScreen = HiddenNode(w, ui, "MinigameResultsScreen");
  screens.minigameResultsScreen->AddComponent<Animator>();
  screens.waitingScreen = HiddenNode(w, ui, "WaitingScreen");
  screens.statusTexts = {AddText(w, screens.waitingScreen, "StatusText", 50.0f, kOrderPanels)};
  screens.disconnectScreen = HiddenNode(w, ui, "DisconnectScreen");
  screens.leaveGameScreen = HiddenNode(w, ui, "LeaveGameScreen");
  screens.quitAppScreen = HiddenNode(w, ui, "QuitAppScreen");
  screens.tournamentScreen = HiddenNode(w, ui, "TournamentScreen");
  screens.tutorialUI = HiddenNode(w, ui, "TutorialUi");
  // The bar node stays active while its four parts start hidden, so each can be shown separately.
  Node* topBar = w.CreateNode("TopBar", ui);
  screens.topBarCash = HiddenNode(w, topBar, "TopBarCash");
  screens.topBarPlayer = HiddenNode(w, topBar, "TopBarPlayer");
  screens.topBarCoins = HiddenNode(w, topBar, "TopBarCoins");
  screens.topBarTrophies = HiddenNode(w, topBar, "TopBarTrophies");
  // Left active, unlike the screens around it; the controller is given its animator and not the
  // node.
  Node* curtain = w.CreateNode("TransitionCurtain", ui);
  screens.transitionAnimator = curtain->AddComponent<Animator>();
  screens.popUpHolder = BuildPopUp(w, ui);
  screens.toolTip = BuildToolTip(w, ui);

  // The match's own parts, when there is a match controller.
  if (ScoreHandler* score = ScoreHandler::instance) {
    screens.ballHolder = score->Nodes().ballHolder;
    screens.cameraAnimator = score->Nodes().cameraAnimator;
    screens.specialBarUI = score->Nodes().specialBarUI;
    // The overlay has no pointer of its own here and is taken as the parent of the score text's
    // node, so moving that text under another node changes what ingameUi shows and hides.
    if (score->Nodes().yourScoreText)
      screens.ingameUi = score->Nodes().yourScoreText->node()->parent();
  }
}
