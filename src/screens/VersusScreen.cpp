/*
 * Builds the two players' cards, the pot and the status line, then fills them by polling: Refresh
 * reads the game's state again on each Update instead of waiting to be told of a change. Build
 * adds the component first and its parts afterwards, so built_ holds OnEnable back until the last
 * part exists. Once the hidden root is switched on, OnEnable claims the spots for the pot, resets
 * the avatar timer and refreshes once, so the texts are in place before the first Update.
 */
#include "screens/VersusScreen.h"

#include <cmath>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiWidget.h"
#include "screens/AvatarView.h"
#include "screens/LobbyTexts.h"
#include "screens/ScreenKit.h"
#include "screens/SymbolSpots.h"

namespace {
// Seconds between two avatar changes, about six changes a second.
constexpr double kScrollStep = 0.16665;

// A player's wide card: the avatar on one side, the name and the trophies beside it.
void BuildCard(Node* parent, const char* name, bool yours, Vec2 at, AvatarView*& avatar,
               UiLabel*& playerName, UiLabel*& trophies) {
  Node* n = ScreenKit::SideCard(parent, name, yours)->node();
  RectOf(n)->Place(UiAnchor::Center, at, {940, 330});
  avatar = AvatarView::Build(n, "Avatar");
  RectOf(avatar->node())->Place(UiAnchor::Left, {40, 0}, {250, 250});
  playerName = ScreenKit::Label(n, "Name", "", UiStyle::kTitle);
  // The avatar ends at 40 + 250 = 290 from the card's left edge, so the name and the trophies both
  // start at 320, 30 clear of it.
  RectOf(playerName->node())->Fill(320, 150, 40, 50);
  playerName->align = Text::Align::Left;
  playerName->wrap = false;
  playerName->minSize = UiStyle::kBody;
  // A name is free text, so markup inside it must show as plain characters instead of styling the
  // label.
  if (Text* t = playerName->node()->GetComponent<Text>()) t->richText = false;
  trophies = ScreenKit::Label(n, "Trophies", "", UiStyle::kHeading);
  RectOf(trophies->node())->Fill(320, 60, 40, 180);
  trophies->align = Text::Align::Left;
  trophies->wrap = false;
}
}  // namespace

VersusScreen* VersusScreen::Build(Node* parent, GameManager& game) {
  Node* root = UiFactory::Box(parent, "Versus");
  auto* screen = root->AddComponent<VersusScreen>(game);

  Node* ribbon = ScreenKit::Panel(root, "Ribbon", "ribbon")->node();
  RectOf(ribbon)->Place(UiAnchor::Top, {0, -60}, {800, 150});
  screen->hallText = ScreenKit::Label(ribbon, "Hall", "", UiStyle::kHeading);
  RectOf(screen->hallText->node())->Fill(110, 50, 110, 30);
  screen->hallText->wrap = false;

  BuildCard(root, "Opponent", false, {0, 340}, screen->opponentAvatar, screen->opponentName,
            screen->opponentTrophies);
  UiLabel* versus = ScreenKit::Label(root, "Versus", "VS", UiStyle::kTitle * 1.4f,
                                     Text::Font::Display, UiStyle::kYellow);
  RectOf(versus->node())->Place(UiAnchor::Center, {0, 80}, {300, 160});
  BuildCard(root, "You", true, {0, -180}, screen->yourAvatar, screen->yourName,
            screen->yourTrophies);

  // The pot: both stakes, for the winner.
  screen->potPill = ScreenKit::Panel(root, "Pot", "panelCounter")->node();
  RectOf(screen->potPill)->Place(UiAnchor::Center, {0, -450}, {520, 120});
  Sprite* coin = ScreenKit::Icon(screen->potPill, "Icon", "iconCoin");
  RectOf(coin->node())->Place(UiAnchor::Left, {-10, 0}, {130, 130});
  screen->potSpot_ = coin->node();
  // The stakes' starting spots hang on the avatars' nodes, so they follow the cards if the layout
  // is moved.
  screen->yourSpot_ = SymbolSpots::Spot(screen->yourAvatar->node(), "iconCoin", {96, 96});
  screen->opponentSpot_ = SymbolSpots::Spot(screen->opponentAvatar->node(), "iconCoin", {96, 96});
  screen->potText = ScreenKit::Label(screen->potPill, "Amount", "", UiStyle::kHeading);
  RectOf(screen->potText->node())->Fill(130, 10, 30, 10);
  screen->potText->wrap = false;

  screen->statusText = ScreenKit::Label(root, "Status", "", UiStyle::kHeading);
  RectOf(screen->statusText->node())->Place(UiAnchor::Center, {0, -600}, {940, 90});
  screen->statusText->wrap = false;

  root->AddComponent<UiWidget>();
  // Set only after the parts above are in place, because Refresh uses their pointers without null
  // checks.
  screen->built_ = true;
  root->SetActive(false);
  return screen;
}

void VersusScreen::OnEnable() {
  if (!built_) return;  // enabled as it is made, before its parts exist
  SymbolSpots::ClaimPot(potSpot_, yourSpot_, opponentSpot_);
  // Zero lets the time test in Refresh pass at once, so no wait is left over from an earlier
  // showing.
  nextScroll_ = 0.0;
  Refresh();
}

void VersusScreen::Update() {
  Refresh();
}

void VersusScreen::Refresh() {
  hallText->SetText(LobbyTexts::HallName(game_));
  const std::string status = LobbyTexts::Status(game_);
  statusText->SetText(status.empty() ? std::string("Get ready!") : status);
  yourAvatar->Show(game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  yourName->SetText(LobbyTexts::Name(game_, words::kYou));
  // The trophies the player came with: those a loss would cost are already held back.
  const int64_t trophies = game_.GetPlayerInfo(words::kYou, words::kInfoTrophy).ReadInt64() +
                           game_.matchEnd().trophiesTakenPrematch;
  // With 480 trophies read and 20 held back, the card shows 500. The opponent's count below gets
  // no such addition.
  yourTrophies->SetText(LobbyTexts::Amount(words::kAmountTrophy, trophies));
  opponentName->SetText(LobbyTexts::Name(game_, words::kOpponent));
  opponentTrophies->SetText(LobbyTexts::Trophies(game_, words::kOpponent));
  // The avatars turn over until the flow stops them on the opponent's.
  if (game_.handshake().spawnRandom) {
    if (time() >= nextScroll_) {
      nextScroll_ = time() + kScrollStep;
      const int count = AvatarView::Count();
      // The step comes from the clock, not from a counter: at 10.0 seconds it is 60, and with 12
      // avatars (60 * 5 + 3) % 12 gives 3, then 8 for step 61. Strides of five keep neighbours in
      // the list from following each other; with a count divisible by five only some of the
      // avatars come up.
      const int step = static_cast<int>(std::floor(time() / kScrollStep));
      if (count > 0) opponentAvatar->Show((step * 5 + 3) % count);
    }
  } else {
    opponentAvatar->Show(
        game_.GetPlayerInfo(words::kOpponent, words::kInfoAvatarIndex).ReadInt32());
  }
  CollectionManager* collection = CollectionManager::instance;
  // Without a collection manager the pot counts as 0, which also hides the pill below.
  const long long pot = collection ? std::llround(collection->prize.visualAmount2) : 0;
  potPill->SetActive(pot > 0);
  potText->SetText("Pot " + UtilitiesManager::HandleBigNumbers(pot, true));
}
