/*
 * Lays out one leaderboard entry and fills it from a LeaderboardElement. Build makes the parts
 * once; Show may then be called again and again, setting each part for the loaded, loading or
 * empty state. Show also copies the player's identity, which OpenProfile uses later, so a tap
 * opens the player who was drawn last.
 */
#include "screens/leagues/LeaderboardRow.h"

#include "economy/LeaderboardElement.h"
#include "game/AudioManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/AvatarView.h"
#include "screens/ScreenLook.h"
#include "screens/account/ProfileScreen.h"

namespace {
// Indexed by the element's medal value, 0 to 2.
constexpr Color kMedals[3] = {Color::FromBytes(0xff, 0xd2, 0x3f),
                              Color::FromBytes(0xd4, 0xdc, 0xe8),
                              Color::FromBytes(0xe0, 0x8a, 0x4a)};
constexpr Color kNormalCard = Color::FromBytes(0x34, 0x40, 0x7a);
constexpr Color kOwnCard = Color::FromBytes(0x2e, 0x8b, 0xd6);
}  // namespace

LeaderboardRow* LeaderboardRow::Build(Node* parent, std::string name) {
  Node* n = UiFactory::Box(parent, std::move(name));
  auto* row = n->AddComponent<LeaderboardRow>();
  // A light panel takes its tint as it is: the navy of a row, the blue of the player's own.
  row->card =
      ScreenLook::Panel(n, "Card", "panelLight", kNormalCard)->node()->GetComponent<Sprite>();
  row->medal = ScreenLook::Icon(n, "Medal", "iconTrophy");
  RectOf(row->medal->node())->Place(UiAnchor::Left, {28, 0}, {84, 84});
  row->place = ScreenLook::Label(n, "Place", "", UiStyle::kBody);
  // The place text overlaps the trophy's area, so Show keeps just one of them active.
  RectOf(row->place->node())->Place(UiAnchor::Left, {10, 0}, {140, 90});
  row->place->wrap = false;
  Node* avatarBox = UiFactory::Box(n, "Avatar");
  RectOf(avatarBox)->Place(UiAnchor::Left, {160, 0}, {96, 96});
  row->avatar = AvatarView::Build(avatarBox, "View");
  row->name = ScreenLook::Label(n, "Name", "", UiStyle::kBody, Text::Font::Body);
  // The 330 kept free on the right holds the winnings and the coin: the score column reaches 24 +
  // 216 = 240 from the edge and the coin 250 + 56 = 306, which leaves 24 before the name.
  RectOf(row->name->node())->Fill(276, 10, 330, 10);
  row->name->align = Text::Align::Left;
  row->name->wrap = false;
  // The coin, then the winnings in a column of their own.
  row->coin = ScreenLook::Icon(n, "Coin", "iconCoin");
  RectOf(row->coin->node())->Place(UiAnchor::Right, {-250, 0}, {56, 56});
  row->score =
      ScreenLook::Label(n, "Score", "", UiStyle::kBody, Text::Font::Display, UiStyle::kYellow);
  RectOf(row->score->node())->Place(UiAnchor::Right, {-24, 0}, {216, 90});
  row->score->align = Text::Align::Left;
  row->score->wrap = false;
  row->tap = n->AddComponent<UiButton>();
  row->tap->body = row->card->node();
  // Tapped on the board, the profile stays until the player closes it.
  row->tapped_ = row->tap->clicked.Connect([row] {
    if (AudioManager* audio = AudioManager::instance) audio->ClickSound();
    row->OpenProfile(nullptr);
  });
  return row;
}

void LeaderboardRow::Show(const LeaderboardElement& e) {
  // The range test guards the index into kMedals. A loaded row with another medal value shows its
  // place as text.
  const bool medalShown = e.loaded && e.medal >= 0 && e.medal <= 2;
  medal->node()->SetActive(medalShown);
  if (medalShown) medal->sprite()->color = kMedals[static_cast<size_t>(e.medal)];
  place->node()->SetActive(!medalShown);
  place->SetText(e.loaded ? e.placeText : std::string());
  avatar->node()->SetActive(e.loaded);
  if (e.loaded) avatar->Show(e.avatarIndex);
  // Three states: the name when loaded, "Loading.." while loading, and blank for an empty row.
  name->SetText(e.loaded ? e.nameText : (e.loading ? "Loading.." : ""));
  score->SetText(e.loaded ? e.scoreText : std::string());
  coin->node()->SetActive(e.loaded);
  score->maxSize = e.scoreTextSize + 7.0f;  // the row's score size, read at the canvas's scale
  // Either flag is enough for the player's own colour.
  card->color = e.ownSlot || e.yourHolder ? kOwnCard : kNormalCard;
  userId_ = e.dataPiece;
  username_ = e.username;
  avatarIndex_ = e.avatarIndex;
  // An empty row counts as loading too, so OpenProfile refuses it even if the element still
  // carries a user id.
  loading_ = e.loading || !e.loaded;
}

void LeaderboardRow::OpenProfile(const Node* closeWith) const {
  ProfileScreen* profile = ProfileScreen::instance;
  // Before the first Show, loading_ is true, so a tap on a row never drawn does nothing.
  if (!profile || loading_ || userId_.empty()) return;
  profile->OpenPlayer(userId_, username_, avatarIndex_, closeWith);
}
