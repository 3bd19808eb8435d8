/*
 * Shows the tournament as a full-screen pop-up with a seven-column bracket, a play button, a panel
 * for the match search and a results panel. Build creates everything once, hidden, and registers
 * the root with the game's flow screens. After that, Update polls the tournament manager: it
 * refits the layout each time, follows scroll requests through one counter, and calls Redraw when
 * the revision has changed. Buttons only call the manager or the game; what they change comes back
 * through the next poll. The columns left of the final read the "You" text and those right of it
 * the "Opponent" text, with the same slot numbers.
 */
#include "screens/leagues/TournamentScreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "flow/GameManager.h"
#include "flow/TournamentManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/AvatarView.h"
#include "screens/BackCatcher.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenLook.h"
#include "screens/leagues/TournamentPairScript.h"
#include "services/TournamentBracket.h"

namespace {
// The pairs of each column, as the slots they read; columns 4 to 6 mirror 2 to 0.
struct PairSlots {
  int top, bottom;
};
// These numbers index the slots of one side's text, which covers half of the bracket. Together
// with slot 14, the half's finalist, the three rounds use each number from 0 to 14 once. A change
// here must be matched by the list of the player's own slots in the pair script.
const std::vector<PairSlots> kFirstRound = {{0, 1}, {3, 4}, {7, 8}, {10, 11}};
const std::vector<PairSlots> kSecondRound = {{2, 5}, {9, 12}};
const std::vector<PairSlots> kThirdRound = {{6, 13}};

// Column 4 maps to 6 - 4 = 2, 5 to 1 and 6 to 0. Column 3 would fall through to the third round's
// pairs, so callers handle the final before asking.
const std::vector<PairSlots>& PairsOf(int column) {
  const int c = column <= 3 ? column : 6 - column;
  return c == 0 ? kFirstRound : c == 1 ? kSecondRound : kThirdRound;
}
constexpr const char* kCaptions[TournamentScreen::kColumns] = {
    "Qualifiers", "Quarter-final", "Semi-final", "Final",
    "Semi-final", "Quarter-final", "Qualifiers"};
constexpr float kTopSpace = 300.0f;     // the title and the close button
constexpr float kBottomSpace = 360.0f;  // the play button
constexpr float kPairHeight = 230.0f;

// Looked up afresh on every use and possibly null, so callers check the result instead of keeping
// it.
TournamentManager* Manager() {
  return TournamentManager::instance;
}
}  // namespace

TournamentScreen* TournamentScreen::Build(UiCanvas& canvas, GameManager& game) {
  Node* root = UiFactory::Box(canvas.popups(), "TournamentScreen");
  root->AddComponent<DrawGroup>();
  auto* screen = root->AddComponent<TournamentScreen>();
  screen->root = root;
  screen->canvas = &canvas;
  screen->game = &game;
  // The backdrop takes the touches the screen's own pieces do not.
  Node* back = UiFactory::Box(root, "Backdrop");
  UiFactory::AddPicture(back, "uiSolid", UiStyle::kNavyDark, true);
  // Negative insets stretch the backdrop 400 units beyond the root on each side, so it also covers
  // the margins outside the safe area.
  RectOf(back)->Fill(-400, -400, -400, -400);
  Node* safe = UiFactory::Box(root, "Safe");

  Node* ribbon = safe->CreateChild("Ribbon");
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, -70}, {720, 130});
  ScreenLook::DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  screen->title = ScreenLook::Label(ribbon, "Title", "Tournament", UiStyle::kHeading);
  RectOf(screen->title->node())->Fill(100, 36, 100, 8);
  screen->title->wrap = false;
  screen->close = ScreenLook::RoundButton(safe, "Close", "iconClose", true);
  screen->close->rect()->Place(UiAnchor::TopRight, {-10, -30}, {144, 156});
  screen->close->node()->localScale = {0.8f, 0.8f};

  // The bracket: one column a page, eased from column to column.
  Node* area = UiFactory::Box(safe, "BracketArea");
  RectOf(area)->Fill(0, kBottomSpace, 0, kTopSpace);
  std::vector<std::string> names(kColumns);
  for (int c = 0; c < kColumns; ++c) names[static_cast<size_t>(c)] = kCaptions[c];
  screen->brackets = UiFactory::Pager(area, "Brackets", names, {}, 0.0f);
  screen->brackets->menuType = "Brackets";
  // The pager starts on the middle column, the final, until the manager asks for another one.
  screen->brackets->forceToHoriIndexAtStart = 3;
  screen->brackets->bottomBarArea->SetActive(false);
  Node* pages = screen->brackets->contentToMove;
  for (int c = 0; c < kColumns; ++c) {
    // Pages are picked by position, so this relies on the pager having made one page for each
    // name, in the order given.
    Node* page = pages->children()[static_cast<size_t>(c)].get()->Find("Content");
    UiLabel* caption = ScreenLook::Label(page, "Caption", kCaptions[c], UiStyle::kHeading,
                                         Text::Font::Display, UiStyle::kYellow);
    RectOf(caption->node())->FillWidth(1, 80, 0, 60);
    caption->wrap = false;
    screen->captions[static_cast<size_t>(c)] = caption;
    Node* column = UiFactory::Box(page, "Pairs");
    RectOf(column)->Fill(90, 0, 90, 100);
    // The final has its own layout and adds exactly one pair to its column; Redraw reads that pair
    // at index 0 without a check.
    if (c == 3) {
      // The final: the two finalists and the prizes.
      RectOf(ScreenLook::Icon(column, "Trophy", "iconTrophy")->node())
          ->Place(UiAnchor::Center, {0, 330}, {220, 220});
      TournamentPairScript* pair = TournamentPairScript::Build(column, "Final", false);
      RectOf(pair->node())->Place(UiAnchor::Center, {0, 40}, {820, 260});
      screen->pairs[3].push_back(pair);
      screen->finalPrizes = ScreenLook::Label(column, "Prizes", "", UiStyle::kHeading,
                                              Text::Font::Display, UiStyle::kYellow);
      RectOf(screen->finalPrizes->node())->Place(UiAnchor::Center, {0, -170}, {820, 90});
      screen->finalPrizes->wrap = false;
      screen->secondPrize = ScreenLook::Label(column, "SecondPrize", "", UiStyle::kBody,
                                              Text::Font::Display, UiStyle::kPale);
      RectOf(screen->secondPrize->node())->Place(UiAnchor::Center, {0, -260}, {820, 80});
      screen->secondPrize->wrap = false;
      continue;
    }
    const std::vector<PairSlots>& slots = PairsOf(c);
    const float share = 1.0f / static_cast<float>(slots.size());
    for (size_t p = 0; p < slots.size(); ++p) {
      TournamentPairScript* pair =
          TournamentPairScript::Build(column, "Pair" + std::to_string(p), c > 3);
      // A pair of its own height in the middle of its share of the column.
      UiRect* r = RectOf(pair->node());
      // Anchors count upward from the bottom, so the first pair gets the highest middle. With four
      // pairs the share is 0.25 and the middles are 0.875, 0.625, 0.375 and 0.125; with two they
      // are 0.75 and 0.25.
      const float middle = 1.0f - share * (static_cast<float>(p) + 0.5f);
      r->anchorMin = {0, middle};
      r->anchorMax = {1, middle};
      r->size = {0, kPairHeight};
      r->position = {};
      screen->pairs[static_cast<size_t>(c)].push_back(pair);
    }
  }

  screen->play = ScreenLook::Button(safe, "Play", "Enter", "Green");
  screen->play->rect()->Place(UiAnchor::Bottom, {0, 120}, {620, 200});
  screen->playLabel = ScreenLook::LabelOf(screen->play);
  screen->playLabel->maxSize = UiStyle::kTitle;

  // The waiting panel, over the play button while a match is searched.
  screen->waiting = ScreenLook::Panel(safe, "Waiting", "panelCard")->node();
  RectOf(screen->waiting)->FillWidth(0, 320, 60, 48);
  Node* youBox = UiFactory::Box(screen->waiting, "You");
  RectOf(youBox)->Place(UiAnchor::Left, {40, 0}, {170, 170});
  screen->waitingYou = AvatarView::Build(youBox, "View");
  screen->waitingYourName = ScreenLook::Label(screen->waiting, "YourName", "", UiStyle::kBody,
                                              Text::Font::Display, UiStyle::kTextDark);
  RectOf(screen->waitingYourName->node())->Fill(240, 170, 380, 60);
  screen->waitingYourName->align = Text::Align::Left;
  screen->waitingYourName->wrap = false;
  screen->waitingOpponent = ScreenLook::Label(screen->waiting, "Opponent", "", UiStyle::kBody,
                                              Text::Font::Body, UiStyle::kNavy);
  RectOf(screen->waitingOpponent->node())->Fill(240, 60, 350, 170);
  screen->waitingOpponent->align = Text::Align::Left;
  screen->waitingOpponent->wrap = false;
  screen->cancel = ScreenLook::Button(screen->waiting, "Cancel", "Cancel", "Red");
  screen->cancel->rect()->Place(UiAnchor::Right, {-40, 0}, {290, 140});

  // The results: the placement and the rewards.
  screen->results = ScreenLook::Panel(safe, "Results", "panelPopup")->node();
  RectOf(screen->results)->Place(UiAnchor::Center, {0, -40}, {900, 1000});
  UiLabel* heading = ScreenLook::Label(screen->results, "Heading", "Tournament over",
                                       UiStyle::kHeading, Text::Font::Display, UiStyle::kTextDark);
  RectOf(heading->node())->FillWidth(1, 90, -50, 40);
  heading->wrap = false;
  screen->placement = ScreenLook::Label(screen->results, "Placement", "", UiStyle::kTitle,
                                        Text::Font::Display, UiStyle::kBlue);
  RectOf(screen->placement->node())->FillWidth(1, 130, -160, 40);
  screen->placement->wrap = false;
  for (size_t i = 0; i < 2; ++i) {
    Node* card =
        ScreenLook::Panel(screen->results, "Reward" + std::to_string(i), "panelDark")->node();
    RectOf(card)->Place(UiAnchor::Center, {i == 0 ? -190.0f : 190.0f, -40}, {340, 360});
    card->AddComponent<DrawGroup>();
    ScreenLook::Icon(card, "Icon", i == 0 ? "iconStar" : "iconCoin");
    RectOf(card->Find("Icon"))->Place(UiAnchor::Top, {0, -40}, {170, 170});
    screen->rewardTexts[i] =
        ScreenLook::Label(card, "Text", "", UiStyle::kBody, Text::Font::Display, UiStyle::kYellow);
    RectOf(screen->rewardTexts[i]->node())->FillWidth(0, 110, 30, 16);
    screen->rewardCards[i] = card;
  }
  screen->resultsClose = ScreenLook::Button(screen->results, "Close", "Close", "Green");
  screen->resultsClose->rect()->Place(UiAnchor::Bottom, {0, 50}, {460, 180});

  screen->playClicked_ = screen->play->clicked.Connect([] {
    if (TournamentManager* t = Manager()) t->PlayTournament();
  });
  screen->closeClicked_ = screen->close->clicked.Connect([] {
    // The same call opens and closes the screen, so it is made only while the screen is shown;
    // otherwise a late click would open it again.
    if (TournamentManager* t = Manager(); t && t->ScreenShown()) t->OpenCloseTournamentScreen();
  });
  // Captures the game by reference, so the game has to outlive this connection.
  screen->cancelClicked_ = screen->cancel->clicked.Connect([&game] { game.CancelSearch(); });
  screen->resultsClicked_ = screen->resultsClose->clicked.Connect([] {
    if (TournamentManager* t = Manager()) t->CloseResults();
  });
  // Back closes the results, else the screen (not while a match is searched).
  BackCatcher::Build(
      canvas, "TournamentBack", [root] { return root->activeSelf(); },
      [] {
        TournamentManager* t = Manager();
        if (!t) return;
        // The results lie on top, so one press of back closes only them, and the screen itself
        // needs another press.
        if (t->resultsPanelShown) {
          t->CloseResults();
        } else if (!t->inTournament && t->ScreenShown()) {
          t->OpenCloseTournamentScreen();
        }
      });

  FlowScreens& screens = game.screens();
  // A different screen registered earlier is switched off before its place is taken, since after
  // this the flow only knows the new root.
  if (screens.tournamentScreen && screens.tournamentScreen != root)
    screens.tournamentScreen->SetActive(false);
  screens.tournamentScreen = root;
  root->SetActive(false);
  return screen;
}

// The layout part runs even without a manager; scrolling and drawing need one.
void TournamentScreen::Update() {
  // The safe area of the canvas, less the notch.
  if (canvas) {
    // The node is found by the name given in Build, and the result is used unchecked, so the two
    // names must stay the same.
    RectOf(root->Find("Safe"))
        ->Fill(UiStyle::kSafeMargin, ScreenLook::SafeBottom(*canvas), UiStyle::kSafeMargin,
               ScreenLook::SafeTop(*canvas));
  }
  // A pair grows with the room its share of the column has (tall phones), within reason.
  for (int c = 0; c < kColumns; ++c) {
    if (c == 3) continue;
    const std::vector<TournamentPairScript*>& column = pairs[static_cast<size_t>(c)];
    if (column.empty()) continue;
    const UiRect* area = RectOf(column.front()->node()->parent());
    // The column's laid-out height is divided among its pairs, and each takes 80 percent of its
    // share between the two limits. A column 1600 high with four pairs gives 400 each, so 320; a
    // single pair there would get 1280 and is held at 340. This replaces the height set in Build.
    const float share = area->laidOutSize().y / static_cast<float>(column.size());
    for (TournamentPairScript* pair : column)
      RectOf(pair->node())->size.y = std::clamp(share * 0.8f, kPairHeight, 340.0f);
  }
  TournamentManager* t = Manager();
  if (!t) return;
  // bracketScrolls is compared as a counter, so a repeated request for the same column still
  // scrolls. The request is marked as handled only once the pager is built, so one that arrives
  // earlier waits for a later Update.
  if (t->bracketScrolls != scrolled_ && brackets->built()) {
    scrolled_ = t->bracketScrolls;
    brackets->ForceToIndex(t->bracketColumn, t->bracketColumnInstant);
  }
  if (t->revision != drawn_) Redraw();
}

// Uses the manager without a check, which holds because Update returns first when there is none.
void TournamentScreen::Redraw() {
  TournamentManager* t = Manager();
  // The revision is stored before drawing, so the same state is not drawn again on the next
  // Update.
  drawn_ = t->revision;
  title->SetText(t->titleText);
  const bool mockup = t->ShowMockupBrackets();
  const std::string yours = t->GetTournamentData("You");
  const std::string theirs = t->GetTournamentData("Opponent");
  for (int c = 0; c < kColumns; ++c) {
    const size_t k = static_cast<size_t>(c);
    // The finalists come from two different texts, so their segments are joined with "|" into a
    // small text of its own, where the player's half becomes slot 0 and the other half slot 1.
    // When the other side has no text, an empty slot stands in for it; when the player's side has
    // none, the whole text stays empty.
    if (c == 3) {
      // The final: the player's half's finalist (slot 14) against the other half's.
      const std::string finalText =
          yours.empty()
              ? std::string()
              : TournamentBracket::GetDataSegmentFromData(14, yours) + "|" +
                    (theirs.empty() ? std::string(TournamentBracket::kEmptySlot)
                                    : TournamentBracket::GetDataSegmentFromData(14, theirs));
      // Slot 0 of side "You" counts as the player's own, so the top finalist can take the player's
      // path colour here just as in the earlier rounds.
      pairs[k][0]->UpdateVisuals("You", finalText, 0, 1, mockup);
      continue;
    }
    const std::string& side = c < 3 ? yours : theirs;
    const std::vector<PairSlots>& slots = PairsOf(c);
    for (size_t p = 0; p < slots.size() && p < pairs[k].size(); ++p)
      pairs[k][p]->UpdateVisuals(c < 3 ? "You" : "Opponent", side, slots[p].top, slots[p].bottom,
                                 mockup);
  }
  // The two prize labels double as the outcome message. The other branch writes the prizes back,
  // so the message does not linger into the next tournament.
  if (t->finalJustEnded) {
    finalPrizes->SetText(t->finalWinner == "You" ? "You won the final!" : "Runner-up!");
    secondPrize->SetText("");
  } else {
    finalPrizes->SetText("1st  <sprite=0> 10 000");
    secondPrize->SetText("2nd  <sprite=0> 1 000");
  }
  // The results panel hides the play and close buttons whatever their own flags say, which leaves
  // its own button as the way on.
  play->node()->SetActive(t->playButtonShown && !t->resultsPanelShown);
  playLabel->SetText(t->HasEnteredTournament()
                         ? std::string("Continue")
                         : "Enter  <sprite=1>" + std::to_string(TournamentManager::kEntryCash));
  close->node()->SetActive(t->closeButtonShown && !t->resultsPanelShown);
  waiting->SetActive(t->waitingPanelShown);
  waitingYou->Show(t->waitingYourAvatar);
  waitingYourName->SetText(t->waitingYourName);
  waitingOpponent->SetText(t->waitingForOpponent ? "Searching.." : "vs " + t->waitingOpponentName);
  // Cancelling is offered only while an opponent is still being searched; once one is found the
  // panel can stay up without the button.
  cancel->node()->SetActive(t->waitingForOpponent);
  results->SetActive(t->resultsPanelShown);
  placement->SetText(t->placementText);
  size_t rewards = 0;
  // Counted before the cards are placed, because the first card's position depends on whether a
  // second one is shown: a lone card sits at 0, two sit at -190 and 190.
  for (const UnlockRewardSlot& slot : t->rewardSlots) rewards += slot.shown ? 1 : 0;
  for (size_t i = 0; i < rewardCards.size(); ++i) {
    // There are two cards whatever the length of the manager's list, so the index is checked
    // before the slot is read, and a card without a slot is hidden.
    const bool has = i < t->rewardSlots.size() && t->rewardSlots[i].shown;
    // One card in the middle, two side by side.
    SetUiX(rewardCards[i], rewards < 2 ? 0.0f : (i == 0 ? -190.0f : 190.0f));
    rewardCards[i]->SetActive(has);
    if (!has) continue;
    const UnlockRewardSlot& slot = t->rewardSlots[i];
    const bool coins = slot.rewardString == "Currency";
    rewardTexts[i]->SetText(coins ? slot.amountText + " coins" : slot.amountText + " XP");
    // The card is already active and in its place here, but stays fully transparent until its
    // slotAnim reaches 1; there is no partial fade.
    SetUiAlpha(rewardCards[i], slot.slotAnim >= 1 ? 1.0f : 0.0f);
  }
}
