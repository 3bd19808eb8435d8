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
  w.CreateNode("Arrow", bubble);
  Node* body = w.CreateNode("Body", bubble);
  body->localPosition = {0.0f, 90.0f};
  Node* background = w.CreateNode("Background", body);
  background->AddComponent<Sprite>("panel", Vec2{620.0f, 150.0f}, kOrderPanels + 2);
  Text* text = AddText(w, body, "Text", 42.0f, kOrderPanels + 3);
  text->maxWidth = 580.0f;
  return holder;
}
}  // namespace

void FlowScene::Build(World& w, GameManager& game) {
  Node* ui = &w.uiRoot();
  game.menuUi = HiddenNode(w, ui, "MenuUi");
  game.mainMenuScrollMenu = w.CreateNode("MainMenuScrollMenu", game.menuUi);
  game.normalPlayListContentHolder = w.CreateNode("NormalPlayList", game.mainMenuScrollMenu);
  game.hallWorld = HiddenNode(w, nullptr, "HallWorld");
  game.minigameUI = HiddenNode(w, ui, "MinigameUi");
  game.robotScoreText = AddText(w, game.minigameUI, "RobotScore", 90.0f, kOrderPanels);
  game.minigameResultsScreen = HiddenNode(w, ui, "MinigameResultsScreen");
  game.minigameResultsScreen->AddComponent<Animator>();
  game.waitingScreen = HiddenNode(w, ui, "WaitingScreen");
  game.statusTexts = {AddText(w, game.waitingScreen, "StatusText", 50.0f, kOrderPanels)};
  game.disconnectScreen = HiddenNode(w, ui, "DisconnectScreen");
  game.leaveGameScreen = HiddenNode(w, ui, "LeaveGameScreen");
  game.quitAppScreen = HiddenNode(w, ui, "QuitAppScreen");
  game.tournamentScreen = HiddenNode(w, ui, "TournamentScreen");
  game.tutorialUI = HiddenNode(w, ui, "TutorialUi");
  Node* topBar = w.CreateNode("TopBar", ui);
  game.topBarCash = HiddenNode(w, topBar, "TopBarCash");
  game.topBarPlayer = HiddenNode(w, topBar, "TopBarPlayer");
  game.topBarCoins = HiddenNode(w, topBar, "TopBarCoins");
  game.topBarTrophies = HiddenNode(w, topBar, "TopBarTrophies");
  Node* curtain = w.CreateNode("TransitionCurtain", ui);
  game.transitionAnimator = curtain->AddComponent<Animator>();
  game.popUpHolder = BuildPopUp(w, ui);
  game.toolTip = BuildToolTip(w, ui);

  // The match's own parts, when there is a match controller.
  if (ScoreHandler* score = ScoreHandler::instance) {
    game.ballHolder = score->Nodes().ballHolder;
    game.cameraAnimator = score->Nodes().cameraAnimator;
    game.specialBarUI = score->Nodes().specialBarUI;
    if (score->Nodes().yourScoreText)
      game.ingameUi = score->Nodes().yourScoreText->node()->parent();
  }
}
