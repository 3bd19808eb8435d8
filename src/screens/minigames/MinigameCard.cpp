/*
 * Builds the minigame card once, then redraws it every frame from the view that GameManager
 * returns. The card has two faces, picked by resultsFace: one before an attempt and one after it.
 * Presses go straight to GameManager and their effect comes back through the view in a later
 * Update, so the attempt's state is not kept here. The skip button and the live score hang on the
 * holder rather than the card, so they can show while the card is hidden.
 */
#include "screens/minigames/MinigameCard.h"

#include <string>

#include "common/Words.h"
#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

namespace {
std::string TitleOf(const std::string& mode) {
  return mode == "BagHunt" ? "Bag hunt" : mode;
}

// The free case comes first, so the price is ignored then. Otherwise a price of 50 of the kind
// "Currency" gives "Play 50 <sprite=0>", and a different kind gets sprite 1.
std::string PriceLine(const MinigameView& view) {
  if (view.freeHolderShown) return "Play for free";
  return "Play " + std::to_string(view.price) +
         (view.priceKind == "Currency" ? " <sprite=0>" : " <sprite=1>");
}

// The order decides: the prize line wins over the scores, and the mode is looked at only when
// neither flag is set. A mode other than Robots then falls through to the bags line.
std::string InfoLine(const MinigameView& view) {
  if (view.prizeInfoShown)
    return "Hit all five targets to win up to " + view.targetsWinUpToText + " <sprite=0>";
  if (view.scoreInfoShown)
    return "Best " + view.robotsHiscoreText + "   Last " + view.robotsLastScoreText;
  if (view.selectedMinigameMode == words::kModeRobots)
    return "Return the robot's shots as long as you can";
  return "Catch the wandering bags";
}

void SetLabel(UiButton* button, const std::string& text) {
  if (UiLabel* label = ScreenLook::LabelOf(button)) label->SetText(text);
}
}  // namespace

MinigameCard* MinigameCard::Build(UiCanvas& canvas, GameManager& game, ScoreHandler* score) {
  Node* holder = canvas.safe()->CreateChild("MinigameCard");
  holder->AddComponent<UiRect>()->Fill(0, 0, 0, 0);
  auto* view = holder->AddComponent<MinigameCard>();
  view->game = &game;
  view->score = score;
  view->card = ScreenLook::Panel(holder, "Card", "panelPopup")->node();
  RectOf(view->card)->Place(UiAnchor::Center, {0, -100}, {900, 1000});
  view->title = ScreenLook::Label(view->card, "Title", "", UiStyle::kTitle);
  RectOf(view->title->node())->FillWidth(1, 130, -70, 50);
  view->title->wrap = false;
  view->info = ScreenLook::Label(view->card, "Info", "", UiStyle::kHeading, Text::Font::Body);
  RectOf(view->info->node())->FillWidth(1, 240, -250, 70);
  // Takes the same strip as the info line, which works because Update shows just one of the two at
  // a time.
  view->result = ScreenLook::Label(view->card, "Result", "", UiStyle::kTitle);
  RectOf(view->result->node())->FillWidth(1, 240, -250, 70);
  view->result->wrap = false;
  view->play = ScreenLook::Button(view->card, "Play", "Play", "Green");
  RectOf(view->play->node())->Place(UiAnchor::Bottom, {0, 250}, {640, 170});
  view->replay = ScreenLook::Button(view->card, "Replay", "Replay", "Green");
  RectOf(view->replay->node())->Place(UiAnchor::Bottom, {170, 90}, {380, 170});
  view->leave = ScreenLook::Button(view->card, "Leave", "Leave", "Red");
  RectOf(view->leave->node())->Place(UiAnchor::Bottom, {0, 70}, {300, 150});
  // The skip button and the live score sit at the top while an attempt runs.
  view->skip = ScreenLook::Button(holder, "Skip", "Leave", "Grey", 0.8f);
  RectOf(view->skip->node())->Place(UiAnchor::TopRight, {-40, -40}, {300, 140});
  view->liveScore = ScreenLook::Label(holder, "LiveScore", "", UiStyle::kTitle);
  RectOf(view->liveScore->node())->Place(UiAnchor::Top, {0, -80}, {400, 130});
  view->liveScore->wrap = false;
  // The handlers hold the controller by reference, so it must outlive these connections.
  view->connections_.push_back(view->play->clicked.Connect([&game] { game.StartMinigame(); }));
  view->connections_.push_back(view->replay->clicked.Connect([&game] { game.StartMinigame(); }));
  view->connections_.push_back(view->leave->clicked.Connect([&game] { game.LeaveFromMinigame(); }));
  view->connections_.push_back(view->skip->clicked.Connect([&game] { game.LeaveFromMinigame(); }));
  return view;
}

void MinigameCard::Update() {
  const MinigameView& view = game->minigames();
  card->SetActive(view.cardShown);
  if (view.cardShown) {
    title->SetText(TitleOf(view.selectedMinigameMode));
    info->node()->SetActive(!view.resultsFace);
    result->node()->SetActive(view.resultsFace);
    play->node()->SetActive(!view.resultsFace);
    replay->node()->SetActive(view.resultsFace && view.buttonsShown);
    // Before an attempt leaving is always there; after one it waits for the replay's delay.
    leave->node()->SetActive(!view.resultsFace || view.buttonsShown);
    // Beside the replay button after an attempt, under the play button before one.
    UiRect* leaveRect = RectOf(leave->node());
    // After an attempt the 300 wide button centred at -210 ends at -60, and the 380 wide replay
    // button centred at 170 starts at -20, which leaves 40 between them.
    const Vec2 leaveAt = view.resultsFace ? Vec2{-210.0f, 90.0f} : Vec2{0.0f, 70.0f};
    // Only the position is compared and the size changes along with it, so the two faces must keep
    // different positions. The relayout then runs on a change of face, not every frame.
    if (leaveRect->position != leaveAt) {
      leaveRect->position = leaveAt;
      leaveRect->size = view.resultsFace ? Vec2{300.0f, 170.0f} : Vec2{300.0f, 150.0f};
      if (UiCanvas* canvas = UiCanvas::Of(node())) canvas->Relayout();
    }
    if (!view.resultsFace) {
      info->SetText(InfoLine(view));
      SetLabel(play, PriceLine(view));
    } else if (view.prizeHolderShown) {
      result->SetText("+" + view.minigameWinningsText + " <sprite=0>");
      result->node()->localScale = {view.winningsScale, view.winningsScale};
    } else if (view.scoreHolderShown) {
      result->SetText("Score " + view.robotScoreText);
      // Prize and score share this label, so the scale left by a prize has to be undone.
      result->node()->localScale = {1.0f, 1.0f};
    } else {
      // Clears what an earlier attempt left in the label.
      result->SetText("");
    }
  }
  skip->node()->SetActive(view.phasedInMinigame && view.skipButtonShown && !view.cardShown);
  // The null check on score must stay ahead of the calls on it; without a score handler the live
  // score stays hidden.
  const bool robots = view.phasedInMinigame && !view.cardShown && score &&
                      score->Setup().currentGameMode == words::kModeRobots && score->IsGameOn();
  liveScore->node()->SetActive(robots);
  if (robots) liveScore->SetText(std::to_string(score->Rally().robotsScore));
}
