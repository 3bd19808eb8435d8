/*
 * Builds the results page once and then redraws it by polling: on enable and in each Update,
 * Refresh copies the flow's results view and the economy managers' amounts into labels, colours
 * and visibility flags. The trophy change and the won bag are the exceptions: they are remembered
 * when first seen, stay after the flow stops showing them, and are cleared by the next OnEnable.
 * Enabling also claims the nodes the reward symbols fly between, and disabling hands the trophy
 * goal back. Button presses go to NextMatch or BagsManager, and their effect shows up through the
 * next Refresh.
 */
#include "screens/ResultsScreen.h"

#include <cmath>

#include "common/Words.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiWidget.h"
#include "screens/AvatarView.h"
#include "screens/LobbyTexts.h"
#include "screens/NextMatch.h"
#include "screens/ScreenKit.h"
#include "screens/SymbolSpots.h"

namespace {
// The results strip's dots, three times the flow's sizes (which are the strip's own units).
constexpr float kDotScale = 3.0f;
// Centre-to-centre spacing of the dots: ten of them run from -4.5 * 62 = -279 to +279, symmetric
// about the strip's middle.
constexpr float kDotGap = 62.0f;
// Also the step between the reward rows: Build puts them at -42, -154, -266 and -378, so a change
// here moves all but the first.
constexpr float kRowHeight = 112.0f;

// The colour lives on the Text component beside the label, not on the label itself. A node without
// a Text is left as it is.
void SetColor(UiLabel* label, Color color) {
  if (Text* t = label->node()->GetComponent<Text>()) t->color = color;
}

// One reward row of the rewards card: an icon, a caption, a change and the amount.
struct RewardRow {
  Node* node = nullptr;
  Sprite* icon = nullptr;
  UiLabel* change = nullptr;
  UiLabel* value = nullptr;
};

// Change and value start empty because UpdateRewards and UpdateBag write them. Wrapping is off so
// that a long amount stays on one line instead of breaking inside the row.
RewardRow BuildRow(Node* parent, const char* name, const char* icon, const char* caption, float y) {
  RewardRow row;
  row.node = UiFactory::Box(parent, name);
  RectOf(row.node)->FillWidth(1, kRowHeight, y, 40);
  row.icon = ScreenKit::Icon(row.node, "Icon", icon);
  RectOf(row.icon->node())->Place(UiAnchor::Left, {0, 0}, {96, 96});
  UiLabel* text = ScreenKit::Label(row.node, "Caption", caption, UiStyle::kBody, Text::Font::Body,
                                   UiStyle::kPale);
  RectOf(text->node())->Place(UiAnchor::Left, {120, 0}, {300, 80});
  text->align = Text::Align::Left;
  text->wrap = false;
  row.change = ScreenKit::Label(row.node, "Change", "", UiStyle::kHeading);
  RectOf(row.change->node())->Place(UiAnchor::Center, {90, 0}, {200, 90});
  row.change->wrap = false;
  row.value = ScreenKit::Label(row.node, "Value", "", UiStyle::kHeading);
  RectOf(row.value->node())->Place(UiAnchor::Right, {0, 0}, {300, 90});
  row.value->align = Text::Align::Right;
  row.value->wrap = false;
  return row;
}

// Writes straight into the screen's own pointers through the reference parameters. The avatar has
// to be built first, since the winner's trophy is its child and so moves with it.
void BuildPlayer(Node* parent, const char* name, float x, AvatarView*& avatar, UiLabel*& label,
                 Node*& winner) {
  avatar = AvatarView::Build(parent, std::string(name) + "Avatar");
  RectOf(avatar->node())->Place(UiAnchor::Center, {x, 480}, {230, 230});
  winner = UiFactory::Box(avatar->node(), "Winner");
  RectOf(winner)->Place(UiAnchor::TopRight, {34, 34}, {100, 100});
  ScreenKit::Icon(winner, "Trophy", "iconTrophy");
  label = ScreenKit::Label(parent, std::string(name) + "Name", "", UiStyle::kBody);
  RectOf(label->node())->Place(UiAnchor::Center, {x, 320}, {330, 70});
  label->wrap = false;
  // A player's name is free text, so markup in it must be drawn as typed and not interpreted.
  if (Text* t = label->node()->GetComponent<Text>()) t->richText = false;
}
}  // namespace

ResultsScreen* ResultsScreen::Build(Node* parent, GameManager& game, NextMatch& starter) {
  Node* root = UiFactory::Box(parent, "Results");
  auto* screen = root->AddComponent<ResultsScreen>(game, starter);

  screen->titleText = ScreenKit::Label(root, "Title", "", UiStyle::kTitle * 1.25f);
  RectOf(screen->titleText->node())->Place(UiAnchor::Center, {0, 720}, {940, 140});
  screen->titleText->wrap = false;

  // Both players and the score between them.
  BuildPlayer(root, "You", -330, screen->yourAvatar, screen->yourName, screen->yourWinner);
  BuildPlayer(root, "Opponent", 330, screen->opponentAvatar, screen->opponentName,
              screen->opponentWinner);
  screen->scoreText = ScreenKit::Label(root, "Score", "", UiStyle::kTitle * 1.35f);
  RectOf(screen->scoreText->node())->Place(UiAnchor::Center, {0, 480}, {400, 150});
  screen->scoreText->wrap = false;

  // The rewards as the sequence pays them.
  Node* card = ScreenKit::Panel(root, "Rewards", "panelDark")->node();
  RectOf(card)->Place(UiAnchor::Center, {0, 10}, {940, 540});
  // The caption is fixed here; the pot and coins rows are hidden by UpdateRewards when there is no
  // CollectionManager.
  RewardRow pot = BuildRow(card, "Pot", "iconCoin", "Pot", -42);
  screen->potRow = pot.node;
  screen->potText = pot.value;
  RewardRow coins = BuildRow(card, "Coins", "iconCoin", "Coins", -42 - kRowHeight);
  screen->coinsRow = coins.node;
  screen->coinsText = coins.value;
  RewardRow trophies = BuildRow(card, "Trophies", "iconTrophy", "Trophies", -42 - 2 * kRowHeight);
  // UpdateRewards never shows or hides this row; it only fills in its texts, because the reward
  // sequence controls its visibility.
  screen->trophiesRow = trophies.node;
  // The stakes fly from the players into the pot and the pot to the winner; trophies won fly
  // from their change into the row.
  screen->potSpot_ = pot.icon->node();
  screen->yourSpot_ = SymbolSpots::Spot(screen->yourAvatar->node(), "iconCoin", {96, 96});
  screen->opponentSpot_ = SymbolSpots::Spot(screen->opponentAvatar->node(), "iconCoin", {96, 96});
  screen->trophySpot_ = trophies.icon->node();
  SymbolSpots::ClaimPot(screen->potSpot_, screen->yourSpot_, screen->opponentSpot_);
  // No trophy goal is passed while building. OnEnable claims again with the real goal and keeps
  // the returned node for OnDisable to put back.
  SymbolSpots::ClaimTrophies(trophies.change->node(), nullptr);
  screen->trophiesText = trophies.value;
  screen->trophyChangeText = trophies.change;
  RewardRow bag = BuildRow(card, "Bag", "iconBag", "", -42 - 3 * kRowHeight);
  screen->bagRow = bag.node;
  screen->bagIcon = bag.icon;
  screen->bagText = bag.value;
  // The bag row has an empty caption, so its value takes the caption's place at x = 120,
  // left-aligned and 740 wide, with room for a text such as "Bag won!".
  RectOf(bag.value->node())->Place(UiAnchor::Left, {120, 0}, {740, 90});
  bag.value->align = Text::Align::Left;

  // Every bag slot is taken: the won bag is offered for cash, or let go.
  screen->slotsFull = ScreenKit::Panel(root, "SlotsFull", "panelCard")->node();
  RectOf(screen->slotsFull)->Place(UiAnchor::Center, {0, -400}, {940, 320});
  screen->slotsFullText =
      ScreenKit::Label(screen->slotsFull, "Text", "", UiStyle::kBody, Text::Font::Body);
  RectOf(screen->slotsFullText->node())->FillWidth(1, 120, -36, 48);
  // The label is left blank because the price belongs to the current offer; UpdateBag writes it
  // while the offer is up.
  screen->openBag = ScreenKit::Button(screen->slotsFull, "Open", "", UiButtonColor::Confirm);
  screen->openBag->rect()->Place(UiAnchor::BottomLeft, {36, 24}, {450, 140});
  screen->discardBag =
      ScreenKit::Button(screen->slotsFull, "Discard", "Let it go", UiButtonColor::Danger);
  screen->discardBag->rect()->Place(UiAnchor::BottomRight, {-36, 24}, {380, 140});

  // The results strip of this meeting, newest on the right.
  screen->strip = UiFactory::Box(root, "Strip");
  RectOf(screen->strip)->Place(UiAnchor::Center, {0, -330}, {940, 90});
  for (size_t i = 0; i < screen->dots.size(); ++i) {
    Node* dot = UiFactory::Box(screen->strip, "Dot" + std::to_string(i));
    const float x = (static_cast<float>(i) - 4.5f) * kDotGap;
    RectOf(dot)->Place(UiAnchor::Center, {x, 0}, {45, 45});
    // Colour, size and visibility set here are placeholders that UpdateStrip overwrites from the
    // flow's dots.
    screen->dots[i] = UiFactory::AddPicture(dot, "uiCircle", Color::White(), false);
  }
  screen->stripYourWins = ScreenKit::Label(screen->strip, "YourWins", "", UiStyle::kHeading,
                                           Text::Font::Display, UiStyle::kBlueLight);
  RectOf(screen->stripYourWins->node())->Place(UiAnchor::Left, {0, 0}, {120, 80});
  screen->stripOpponentWins = ScreenKit::Label(screen->strip, "OpponentWins", "", UiStyle::kHeading,
                                               Text::Font::Display, UiStyle::kRed);
  RectOf(screen->stripOpponentWins->node())->Place(UiAnchor::Right, {0, 0}, {120, 80});

  screen->noteText =
      ScreenKit::Label(root, "Note", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(screen->noteText->node())->Place(UiAnchor::Center, {0, -440}, {940, 70});

  // What comes next, in the thumb's reach.
  screen->buttons = UiFactory::Box(root, "Next");
  screen->playAgain =
      ScreenKit::Button(screen->buttons, "PlayAgain", "Play again", UiButtonColor::Confirm);
  screen->playAgain->rect()->Place(UiAnchor::Bottom, {0, 200}, {640, 180});
  screen->menu = ScreenKit::Button(screen->buttons, "Menu", "Menu", UiButtonColor::Neutral);
  screen->menu->rect()->Place(UiAnchor::Bottom, {0, 20}, {460, 150});

  // Lets the page itself take the touches that miss its buttons.
  root->AddComponent<UiWidget>();
  // Must follow the assignment of every part above: once this is true, OnEnable runs Refresh,
  // which uses those pointers without checking them.
  screen->built_ = true;
  root->SetActive(false);
  return screen;
}

// Needs the buttons that Build assigned. The bag handlers look up BagsManager at the moment of the
// press, so a manager that is absent then makes the press do nothing.
void ResultsScreen::Start() {
  playAgainClicked_ = playAgain->clicked.Connect([this] { starter_.PlayAgain(); });
  menuClicked_ = menu->clicked.Connect([this] { starter_.BackToMenu(); });
  openClicked_ = openBag->clicked.Connect([this] {
    BagsManager* bags = BagsManager::instance;
    // A false return is taken to mean that the price could not be paid, and the player is told so.
    if (bags && !bags->OpenBagFromBagSlotsFullPopUp())
      game_.ShowPopUpMessage("Not enough cash to open the bag now");
  });
  discardClicked_ = discardBag->clicked.Connect([] {
    if (BagsManager* bags = BagsManager::instance) bags->DiscardBagFromBagSlotsFullPopUp();
  });
}

// Starts a fresh set of results. The remembered trophy change and bag must be cleared before
// Refresh, or those of the previous match would be drawn again; bagTier_ may keep its old value
// because it is read only while bagSeen_ is true. Refreshing at once keeps old texts from showing
// until the first Update.
void ResultsScreen::OnEnable() {
  if (!built_) return;  // enabled as it is made, before its parts exist
  SymbolSpots::ClaimPot(potSpot_, yourSpot_, opponentSpot_);
  trophyGoalBefore_ = SymbolSpots::ClaimTrophies(trophyChangeText->node(), trophySpot_);
  trophyChangeSeen_ = false;
  trophyChange_.clear();
  bagSeen_ = false;
  Refresh();
}

void ResultsScreen::OnDisable() {
  // The trophies fly to the top bar again.
  CollectionManager* collection = CollectionManager::instance;
  // The goal is given back only while it is still this screen's row, so a goal set by someone else
  // in the meantime is not overwritten. With no earlier goal on record nothing is changed.
  if (built_ && collection && collection->trophyGoal == trophySpot_ && trophyGoalBefore_)
    collection->trophyGoal = trophyGoalBefore_;
}

void ResultsScreen::Update() {
  Refresh();
}

// Pulls everything anew on each call, so it can run at any time after Build and needs no notice of
// what changed.
void ResultsScreen::Refresh() {
  const MatchResultsView& view = game_.results();
  titleText->SetText(view.resultDescText);
  SetColor(titleText, view.resultDescColor);
  // "5-3" as the flow writes it, spaced for the big numbers.
  std::string score = view.resultText;
  // Only the first dash is replaced, turning "5-3" into "5 - 3"; a text without a dash is shown
  // unchanged.
  if (size_t dash = score.find('-'); dash != std::string::npos) score.replace(dash, 1, " - ");
  scoreText->SetText(score);
  yourAvatar->Show(game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  opponentAvatar->Show(game_.GetPlayerInfo(words::kOpponent, words::kInfoAvatarIndex).ReadInt32());
  yourName->SetText(LobbyTexts::Name(game_, words::kYou));
  opponentName->SetText(LobbyTexts::Name(game_, words::kOpponent));
  yourWinner->SetActive(view.yourAvatarWinnerShown);
  opponentWinner->SetActive(view.opponentAvatarWinnerShown);

  UpdateRewards();
  UpdateBag();
  UpdateStrip();

  noteText->SetText(view.opponentLeftShown ? "Your opponent left the match" : "");
  // The lobby's controls come once the rewards are settled.
  buttons->SetActive(view.leaveButtonShown);
}

// Amounts are rounded to the nearest whole number before formatting, so 149.6 is handled as 150.
// Without a CollectionManager the pot and coins rows disappear, while the trophies text is emptied
// because its row is not hidden here.
void ResultsScreen::UpdateRewards() {
  CollectionManager* collection = CollectionManager::instance;
  potRow->SetActive(collection != nullptr);
  coinsRow->SetActive(collection != nullptr);
  if (collection) {
    potText->SetText(
        UtilitiesManager::HandleBigNumbers(std::llround(collection->prize.visualAmount2), true));
    coinsText->SetText(
        UtilitiesManager::HandleBigNumbers(std::llround(collection->currency.visualAmount2), true));
    trophiesText->SetText(
        UtilitiesManager::HandleBigNumbers(std::llround(collection->trophy.visualAmount2), true));
  } else {
    trophiesText->SetText("");
  }
  const MatchResultsView& view = game_.results();
  // The change is copied while the flow shows it, colour included, and the copy is what gets
  // drawn. When the flow's flag drops, the last amount therefore stays on the row.
  if (view.addTrophyShown) {
    trophyChangeSeen_ = true;
    trophyChange_ = view.addTrophyAmount;
    SetColor(trophyChangeText, view.addTrophyColor);
  }
  trophyChangeText->SetText(trophyChangeSeen_ ? trophyChange_ : "");
}

// Handles two separate bags: the one won, remembered in bagTier_ after its pop-up closes, and the
// one on offer when the slots are full, which is read live and vanishes with its flag.
void ResultsScreen::UpdateBag() {
  BagsManager* bags = BagsManager::instance;
  if (bags && bags->endGameBagPopUpShown) {
    bagSeen_ = true;
    bagTier_ = bags->endGameBagTier;
  }
  bagRow->SetActive(bagSeen_ && bags);
  if (bagSeen_ && bags) {
    const BagsManager::Bag& bag = bags->BagOf(bagTier_);
    bagText->SetText((bag.name.empty() ? std::string("Bag") : bag.name) + " won!");
    // Goes 60% of the way from white to the bag's colour, so the icon's own shading survives: a
    // channel of 0.5 ends at 1 - 0.5 * 0.6 = 0.7.
    bagIcon->color = Color::Lerp(Color::White(), bag.baggroundHalColor, 0.6f);
  }
  const bool full = bags && bags->bagSlotsFullPopUpShown;
  slotsFull->SetActive(full);
  if (full) {
    // The offer carries its own tier, so bagTier_ is not used here.
    const BagsManager::Bag& bag = bags->BagOf(bags->bagSlotsFullOffeTier);
    slotsFullText->SetText("Your bag slots are full. Open the " +
                           (bag.name.empty() ? std::string("bag") : bag.name) +
                           " now, or let it go?");
    // The button keeps no pointer to its label, so it is searched for below the button's node.
    if (UiLabel* label = openBag->node()->GetComponentInChildren<UiLabel>())
      label->SetText("Open " + UtilitiesManager::GetSymbolToText(words::kAmountSpecialCurrency) +
                     " " + bags->bagSlotsFullOfferPriceText);
  }
}

// The strip gives way to the full-slots offer because they share space: the strip covers y from
// -375 to -285, the offer from -560 to -240.
void ResultsScreen::UpdateStrip() {
  const MatchResultsView& view = game_.results();
  const bool full = BagsManager::instance && BagsManager::instance->bagSlotsFullPopUpShown;
  strip->SetActive(view.gameHistoryShown && !full);
  for (size_t i = 0; i < dots.size(); ++i) {
    // Dots are matched by index, so the view must hold at least as many as this screen's array,
    // which has ten.
    const MatchResultsView::Dot& dot = view.gameHistoryDots[i];
    dots[i]->node()->SetActive(dot.shown);
    dots[i]->color = dot.color;
    // The flow's size is in strip units: a dot of 15 becomes a square of side 45, and a change of
    // size in the flow shows in the same frame's redraw.
    const float side = dot.size * kDotScale;
    RectOf(dots[i]->node())->size = {side, side};
  }
  stripYourWins->SetText(view.gameHistoryYourScores);
  stripOpponentWins->SetText(view.gameHistoryOpponentScores);
}
