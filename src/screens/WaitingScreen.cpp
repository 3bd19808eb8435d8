/*
 * Lays out the opponent search and keeps it current by reading the game's matchmaking state on
 * each Update. Build creates the parts under a hidden root, Start connects the two buttons, and
 * OnEnable begins a search's display: it restarts the clock, picks the tip and refreshes once. The
 * screen decides nothing about the search itself: the cancel button only passes the wish to the
 * GameManager, whose state then says what is shown. The managers reached through instance pointers
 * may be absent, and each use here checks for that.
 */
#include "screens/WaitingScreen.h"

#include <cmath>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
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
#include "screens/ScreenKit.h"
#include "screens/ScreenLook.h"
#include "screens/collection/LobbyItemButtons.h"
#include "screens/collection/LobbyItemList.h"

namespace {
// The avatars turn over this often while nobody is found.
constexpr double kScrollStep = 0.16665;

// A player's card: a tinted card with the avatar, the name and a second line.
struct PlayerCard {
  AvatarView* avatar = nullptr;
  UiLabel* name = nullptr;
  // Holds the trophies on your card and a fixed text on the opponent's.
  UiLabel* line = nullptr;
};

PlayerCard BuildCard(Node* parent, const char* name, bool yours, Vec2 at) {
  PlayerCard card;
  Node* n = ScreenKit::SideCard(parent, name, yours)->node();
  // Two cards 430 wide, centred at -250 and 250, reach from -465 to -35 and from 35 to 465, which
  // leaves a gap of 70 between them. A wider card needs new centres in Build as well.
  RectOf(n)->Place(UiAnchor::Center, at, {430, 540});
  card.avatar = AvatarView::Build(n, "Avatar");
  RectOf(card.avatar->node())->Place(UiAnchor::Top, {0, -44}, {250, 250});
  card.name = ScreenKit::Label(n, "Name", "", UiStyle::kHeading);
  RectOf(card.name->node())->FillWidth(0, 90, 130, 30);
  card.name->wrap = false;
  // The name is shown as it was typed: markup in it must not restyle the label.
  if (Text* t = card.name->node()->GetComponent<Text>()) t->richText = false;
  card.line = ScreenKit::Label(n, "Line", "", UiStyle::kBody);
  RectOf(card.line->node())->FillWidth(0, 60, 60, 30);
  card.line->wrap = false;
  return card;
}
}  // namespace

WaitingScreen* WaitingScreen::Build(Node* parent, GameManager& game, UiCanvas* canvas) {
  Node* root = UiFactory::Box(parent, "Search");
  // Adding the component can already call OnEnable, while the pointers below are still null;
  // built_ is false until the end of Build for that reason.
  auto* screen = root->AddComponent<WaitingScreen>(game);

  // The coins, as the top bar would show them.
  screen->coinsPill = ScreenKit::Panel(root, "Coins", "panelCounter")->node();
  RectOf(screen->coinsPill)->Place(UiAnchor::TopLeft, {0, 0}, {320, 96});
  Sprite* coin = ScreenKit::Icon(screen->coinsPill, "Icon", "iconCoin");
  RectOf(coin->node())->Place(UiAnchor::Left, {-6, 0}, {104, 104});
  screen->coinsText = ScreenKit::Label(screen->coinsPill, "Amount", "0", UiStyle::kBody);
  RectOf(screen->coinsText->node())->Fill(104, 8, 24, 8);
  screen->coinsText->wrap = false;
  // More coins: the store's offers for coins.
  screen->moreCoins = ScreenLook::RoundButton(screen->coinsPill, "MoreCoins", "iconPlus");
  // The button sticks out 56 past the pill's right edge, and the scale below brings its 144 by 156
  // down to about 115 by 125. As a child of the pill it disappears together with it.
  screen->moreCoins->rect()->Place(UiAnchor::Right, {56, 0}, {144, 156});
  screen->moreCoins->node()->localScale = {0.8f, 0.8f};

  // The hall and its level.
  Node* ribbon = ScreenKit::Panel(root, "Ribbon", "ribbon")->node();
  RectOf(ribbon)->Place(UiAnchor::Top, {0, -128}, {800, 150});
  screen->hallText = ScreenKit::Label(ribbon, "Hall", "", UiStyle::kHeading);
  RectOf(screen->hallText->node())->Fill(110, 50, 110, 30);
  screen->hallText->wrap = false;
  screen->levelText =
      ScreenKit::Label(root, "Level", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(screen->levelText->node())->Place(UiAnchor::Top, {0, -300}, {940, 64});
  screen->levelText->wrap = false;

  // The two players: you, and the opponent still being looked for.
  PlayerCard you = BuildCard(root, "You", true, {-250, 190});
  screen->yourAvatar = you.avatar;
  screen->yourName = you.name;
  screen->yourTrophies = you.line;
  PlayerCard opponent = BuildCard(root, "Opponent", false, {250, 190});
  screen->opponentAvatar = opponent.avatar;
  screen->opponentName = opponent.name;
  // This label is not kept in a field, since Refresh has nothing to put there while the opponent
  // is unknown.
  opponent.line->SetText("...");
  UiLabel* versus = ScreenKit::Label(root, "Versus", "VS", UiStyle::kTitle, Text::Font::Display,
                                     UiStyle::kYellow);
  RectOf(versus->node())->Place(UiAnchor::Center, {0, 190}, {150, 120});

  // The search's state: the status line, the clock and the players online.
  screen->statusText = ScreenKit::Label(root, "Status", "", UiStyle::kHeading);
  RectOf(screen->statusText->node())->Place(UiAnchor::Center, {0, -170}, {940, 90});
  screen->statusText->wrap = false;
  Node* clock = UiFactory::Box(root, "Clock");
  RectOf(clock)->Place(UiAnchor::Center, {0, -265}, {300, 72});
  Sprite* timer = ScreenKit::Icon(clock, "Icon", "iconTimer");
  RectOf(timer->node())->Place(UiAnchor::Left, {0, 0}, {72, 72});
  screen->clockText = ScreenKit::Label(clock, "Time", "0:00", UiStyle::kHeading);
  RectOf(screen->clockText->node())->Fill(84, 0, 0, 0);
  screen->clockText->align = Text::Align::Left;
  screen->clockText->wrap = false;
  screen->playersRow = UiFactory::Box(root, "Players");
  RectOf(screen->playersRow)->Place(UiAnchor::Center, {0, -345}, {940, 56});
  screen->playersText = ScreenKit::Label(screen->playersRow, "Count", "", UiStyle::kSmall,
                                         Text::Font::Body, UiStyle::kPale);
  screen->playersText->wrap = false;

  // A tip while waiting.
  Node* tip = ScreenKit::Panel(root, "Tip", "panelDark")->node();
  screen->tipPanel = tip;
  RectOf(tip)->Place(UiAnchor::Bottom, {0, 190}, {940, 196});
  UiLabel* tipTitle =
      ScreenKit::Label(tip, "Title", "Tip", UiStyle::kBody, Text::Font::Display, UiStyle::kYellow);
  RectOf(tipTitle->node())->FillWidth(1, 56, -26, 40);
  screen->tipText = ScreenKit::Label(tip, "Text", "", UiStyle::kBody, Text::Font::Body);
  RectOf(screen->tipText->node())->Fill(44, 26, 44, 86);

  // The selected items, changeable while waiting.
  if (canvas) screen->itemList = LobbyItemList::Build(*canvas);
  screen->items = LobbyItemButtons::Build(root, screen->itemList);
  // The bottom parts are stacked by hand: cancel reaches from 20 to 180, the tip from 190 to 386,
  // and the items begin at 396. Changing one height means moving those above it to keep the gaps
  // of 10.
  RectOf(screen->items->node())->Place(UiAnchor::Bottom, {0, 396}, {940, 124});

  // Cancel, in the thumb's reach.
  screen->cancel = ScreenKit::Button(root, "Cancel", "Cancel", UiButtonColor::Danger);
  screen->cancel->rect()->Place(UiAnchor::Bottom, {0, 20}, {560, 160});

  // The whole screen takes the touches that miss its buttons (the menu lies under it).
  root->AddComponent<UiWidget>();
  // From here on OnEnable may run in full, as each pointer that Refresh follows is set, apart from
  // the optional list it does not touch.
  screen->built_ = true;
  root->SetActive(false);
  return screen;
}

// The connections are kept in members, so they belong to this screen, whose pointer the first
// handler captures. The store is looked up at the moment of the tap, so it may be created after
// this screen.
void WaitingScreen::Start() {
  // The screen does not hide itself here; it stays up until its root is switched off from outside.
  cancelled_ = cancel->clicked.Connect([this] { game_.CancelSearch(); });
  moreCoinsClicked_ = moreCoins->clicked.Connect([] {
    if (StoreManager* store = StoreManager::instance) store->OpenOffersScreen("Currency", 0);
  });
}

void WaitingScreen::OnEnable() {
  if (!built_) return;  // enabled as it is made, before its parts exist
  // SearchSeconds counts from this moment, so hiding and showing the root again starts the clock
  // from 0:00.
  startedAt_ = time();
  nextScroll_ = 0.0;
  // A new tip for each search, fitting the player's trophies.
  tip_ = TutorialManager::instance ? TutorialManager::instance->GetHintText() : std::string();
  // The flow asks the item buttons to show what is selected now.
  if (CollectionManager* collection = CollectionManager::instance)
    collection->UpdateLobbyItemChangingButtons();
  Refresh();
}

double WaitingScreen::SearchSeconds() const {
  return time() - startedAt_;
}

void WaitingScreen::Update() {
  Refresh();
}

// Runs each frame, so it sets values outright and keeps no record of what changed. It needs the
// parts from Build and may be called before Start, as it does not use the connections.
void WaitingScreen::Refresh() {
  hallText->SetText(LobbyTexts::HallName(game_));
  levelText->SetText(LobbyTexts::LevelText(game_));
  statusText->SetText(LobbyTexts::Status(game_));
  clockText->SetText(LobbyTexts::Clock(SearchSeconds()));
  const MatchmakingView& view = game_.matchmakingView();
  // The row is hidden as a whole, while its text is still kept up to date underneath.
  playersRow->SetActive(view.playerCountHolderShown);
  playersText->SetText(view.playerCountText + " players online");
  tipText->SetText(tip_);
  tipPanel->SetActive(!tip_.empty());

  CollectionManager* collection = CollectionManager::instance;
  // With no collection manager there is no amount to show, so the pill goes, and the button for
  // more coins with it.
  coinsPill->SetActive(collection != nullptr);
  // The displayed amount is fractional, so it is rounded to the nearest whole coin: 1249.6 becomes
  // 1250.
  if (collection)
    coinsText->SetText(
        UtilitiesManager::HandleBigNumbers(std::llround(collection->currency.visualAmount2), true));

  yourAvatar->Show(game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  yourName->SetText(LobbyTexts::Name(game_, words::kYou));
  yourTrophies->SetText(LobbyTexts::Trophies(game_, words::kYou));
  opponentName->SetText("?");
  // The opponent's avatars turn over until someone is found.
  if (time() >= nextScroll_) {
    // The next change is timed from now, so a long frame causes one late change and not a burst of
    // missed ones.
    nextScroll_ = time() + kScrollStep;
    const int count = AvatarView::Count();
    // At 3.0 seconds the step is 18, and with 8 avatars (18 * 5 + 3) % 8 gives 5; step 19 gives 2.
    // The check on count keeps the remainder from dividing by zero when there are no avatars.
    const int step = static_cast<int>(std::floor(time() / kScrollStep));
    if (count > 0) opponentAvatar->Show((step * 5 + 3) % count);
  }

  cancel->node()->SetActive(view.cancelSearchShown);
  // While a cancel is under way the button may still be visible but takes no second tap.
  cancel->interactable = !game_.matchmaking().cancellingSearch;
}
