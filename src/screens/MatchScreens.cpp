/*
 * Puts the screens between menu and court on one layer over the menu and keeps them in step with
 * the flow. The search, versus, results and private-room screens share one lobby node, which is
 * handed to the flow as its waiting screen; the overlay sits beneath it. Build makes the nodes
 * first, then binds them into the flow's slots, then adds the pop-ups and back handlers that
 * answer through the flow. From then on Update reads the phase each frame and switches the lobby's
 * children, leaving the lobby node itself to the flow.
 */
#include "screens/MatchScreens.h"

#include <string>

#include "flow/GameManager.h"
#include "flow/InterfaceControl.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiWidget.h"
#include "screens/BackCatcher.h"
#include "screens/FlowPopup.h"
#include "screens/MatchHud.h"
#include "screens/NextMatch.h"
#include "screens/ResultsScreen.h"
#include "screens/ScreenKit.h"
#include "screens/VersusScreen.h"
#include "screens/WaitingScreen.h"
#include "screens/lobby/PrivateLobbyScreen.h"

namespace {
// A hidden node the flow shows and hides as one of its screens, when the scene has none.
Node* FlowScreen(Node*& bound, Node* parent, const char* name) {
  // The slot is taken by reference, so a new node is stored in the flow's own field; a node
  // already bound is returned with its active state untouched.
  if (!bound) {
    bound = parent->CreateChild(name);
    bound->SetActive(false);
  }
  return bound;
}

// A line written as a sentence: a capital first and a full stop.
std::string Sentence(std::string line) {
  // back() below needs at least one character. Otherwise "connection lost" becomes "Connection
  // lost.", while a line that already ends in a full stop gets no second one.
  if (line.empty()) return line;
  if (line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 'a' + 'A');
  if (line.back() != '.') line += '.';
  return line;
}

// Copies the placement fields one by one rather than the whole rect, so whatever else the target
// holds stays its own.
void CopyRect(const UiRect& from, UiRect& to) {
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  to.position = from.position;
  to.size = from.size;
}
}  // namespace

// The callbacks made here keep the game by reference and the screens and court by pointer, so
// these must outlive the pop-ups and back handlers.
MatchScreens* MatchScreens::Build(World& world, UiCanvas& canvas, GameManager& game,
                                  ScoreHandler& score, MatchScreensHooks hooks) {
  // Over the menu (drawn on the canvas's backdrop, one layer up) and under the pop-ups.
  Node* root = UiFactory::Box(canvas.backdrop(), "MatchScreens");
  root->AddComponent<DrawGroup>()->layer = 1;
  auto* screens = root->AddComponent<MatchScreens>(canvas, game);
  // Made before the results screen, which takes it by reference. The hooks are moved into it and
  // must not be read afterwards.
  screens->starter = root->AddComponent<NextMatch>(game, std::move(hooks));

  // The match's overlay, under the lobby.
  screens->hudColumn_ = UiFactory::Box(root, "HudColumn");
  screens->hudSafe_ = UiFactory::Box(screens->hudColumn_, "Safe");
  screens->hud = MatchHud::Build(screens->hudSafe_, game, score);

  // The lobby: the flow's waiting screen, across the whole canvas.
  screens->lobby = UiFactory::Box(root, "Lobby");
  ScreenKit::Solid(screens->lobby, "Backdrop", UiStyle::kNavyDark);
  screens->lobby->AddComponent<UiWidget>();
  // Has to be added before the flow's parts are bound below, where GetComponent fetches it for the
  // waiting animation.
  screens->lobby->AddComponent<Animator>();
  // A touch on the lobby is not the court's (the court is already in play behind the versus).
  screens->lobbyGuard_ = screens->lobby->AddComponent<InterfaceControl>();
  screens->lobbyColumn_ = UiFactory::Box(screens->lobby, "Column");
  screens->lobbySafe_ = UiFactory::Box(screens->lobbyColumn_, "Safe");
  screens->waiting = WaitingScreen::Build(screens->lobbySafe_, game, &canvas);
  screens->versus = VersusScreen::Build(screens->lobbySafe_, game);
  screens->results = ResultsScreen::Build(screens->lobbySafe_, game, *screens->starter);
  screens->privateLobby = PrivateLobbyScreen::Build(screens->lobbySafe_, game);
  screens->lobby->SetActive(false);
  // The columns hang under the canvas's backdrop, not under its content and safe nodes, so their
  // placement is copied once now and again each frame in Update.
  screens->MirrorSafeArea(screens->hudColumn_, screens->hudSafe_);
  screens->MirrorSafeArea(screens->lobbyColumn_, screens->lobbySafe_);

  // The flow's parts these screens are.
  FlowScreens& flow = game.screens();
  // From here on, the flow's showing and hiding of its waiting screen acts on the whole lobby.
  flow.waitingScreen = screens->lobby;
  Node* hidden = root->CreateChild("FlowScreens");
  // The flow writes its status line here; the lobby draws it, once.
  Node* status = hidden->CreateChild("StatusLine");
  status->SetActive(false);
  // Assigning a one-element list drops any texts bound earlier, leaving this inactive node's text
  // as the one the flow writes to.
  flow.statusTexts = {status->AddComponent<Text>()};
  WaitingScreenParts& parts = game.waitingParts();
  parts.waitingScreenWaitingAnimator = screens->lobby->GetComponent<Animator>();
  parts.waitingScreenTopAnimator = screens->results->trophiesRow->AddComponent<Animator>();

  // The pop-ups that follow the flow's screens.
  Node* leaveScreen = FlowScreen(flow.leaveGameScreen, hidden, "LeaveGameScreen");
  screens->leaveMatch =
      FlowPopup::Build(canvas, "LeaveMatch", leaveScreen, {900, 820}, "Leave the match?");
  FlowPopup* leave = screens->leaveMatch;
  leave->text->SetText(
      "Leaving counts as a loss: the entry fee and the trophies at stake are "
      "not given back.");
  // Dismissing and "Stay" both ask the flow to close its screen, which the pop-up follows; hiding
  // only the pop-up would leave the two out of step.
  leave->onDismiss = [&game] { game.CloseLeaveGameMenu(); };
  leave->AddButton("Stay", "Keep playing", UiButtonColor::Confirm, {0, 170}, {560, 150},
                   [&game] { game.CloseLeaveGameMenu(); });
  leave->AddButton("Leave", "Leave match", UiButtonColor::Danger, {0, 0}, {560, 150},
                   [&game] { game.LeaveGame(); });

  Node* disconnectScreen = FlowScreen(flow.disconnectScreen, hidden, "DisconnectScreen");
  screens->disconnect =
      FlowPopup::Build(canvas, "Disconnect", disconnectScreen, {900, 620}, "Disconnected");
  FlowPopup* lost = screens->disconnect;
  lost->onDismiss = [&game] { game.CloseDisconnectScreen(); };
  // The reasons are read when the pop-up refreshes, not when it is built, so the title given above
  // is only a placeholder. The second reason is made a sentence; the first is shown as it comes.
  lost->refresh = [lost, &game] {
    const MatchmakingView& view = game.matchmakingView();
    lost->title->SetText(view.disconnectScreenReason);
    lost->text->SetText(Sentence(view.disconnectScreenReason2));
  };
  lost->AddButton("Ok", "OK", UiButtonColor::Confirm, {0, 0}, {420, 150},
                  [&game] { game.CloseDisconnectScreen(); });

  // Back on the lobby and in a match.
  screens->lobbyBack = BackCatcher::Build(
      canvas, "LobbyBack", [screens] { return screens->phase() != LobbyPhase::Hidden; },
      [screens] { screens->OnLobbyBack(); });
  MatchHud* hud = screens->hud;
  ScoreHandler* court = &score;
  screens->hudBack = BackCatcher::Build(
      canvas, "MatchBack", [hud, court] { return hud->Wanted() && court->IsGameOn(); },
      [&game] {
        // Back follows the overlay's leave button: while the flow hides that button, no
        // confirmation opens.
        if (game.results().ingameLeaveButtonShown) game.OpenLeaveGameMenu();
      });
  MatchHud::FitCourtView(world);
  return screens;
}

// A canvas node without a rect skips its copy and leaves the target as it was. The targets are not
// checked, so both nodes passed in must carry a UiRect.
void MatchScreens::MirrorSafeArea(Node* column, Node* safe) const {
  if (const UiRect* from = RectOf(canvas_.content())) CopyRect(*from, *RectOf(column));
  if (const UiRect* from = RectOf(canvas_.safe())) CopyRect(*from, *RectOf(safe));
}

// Back stands in for the button of the current phase and obeys the same flags: a search is
// cancelled only while cancelling is offered, and the results are left only while their leave
// button shows. A private room is left at once.
void MatchScreens::OnLobbyBack() {
  switch (phase()) {
    case LobbyPhase::Search:
      if (game_.matchmakingView().cancelSearchShown) game_.CancelSearch();
      break;
    case LobbyPhase::Results:
      if (game_.results().leaveButtonShown) starter->BackToMenu();
      break;
    case LobbyPhase::Private:
      game_.LeaveGame();
      break;
    case LobbyPhase::Versus:
    case LobbyPhase::Hidden:
      break;
  }
}

void MatchScreens::Update() {
  // The touch guard is given the lobby's laid-out size every frame; with an outdated size, touches
  // on part of the lobby could reach the court.
  if (const UiRect* r = RectOf(lobby)) lobbyGuard_->size = r->laidOutSize();
  MirrorSafeArea(hudColumn_, hudSafe_);
  MirrorSafeArea(lobbyColumn_, lobbySafe_);
  MatchHud::FitCourtView(*world());
  // Read once and compared four times, so at most one of the lobby's screens is active, and none
  // when the phase is Hidden.
  const LobbyPhase now = phase();
  waiting->node()->SetActive(now == LobbyPhase::Search);
  versus->node()->SetActive(now == LobbyPhase::Versus);
  results->node()->SetActive(now == LobbyPhase::Results);
  privateLobby->node()->SetActive(now == LobbyPhase::Private);
  hud->node()->SetActive(hud->Wanted());
}
