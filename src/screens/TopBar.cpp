/*
 * Builds the menu's top bar once and then refreshes it by polling: each Update reads the game,
 * collection and rank managers again and rewrites texts, colours and the rank bar, so no change
 * has to be announced to it. Clicks go the other way, through connections made in Build, to the
 * onStore and onSettings callbacks or to a rank message shown by the game. The flow controller
 * switches the parts on and off, while the backing and the gear are switched here from the state
 * of the player's part.
 */
#include "screens/TopBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/RankManager.h"
#include "flow/GameManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/HallFacts.h"
#include "screens/ScreenLook.h"

namespace {
// Between the player's part on the left and the gear on the right, the two counters take what is
// left of the bar.
constexpr float kPlayerWidth = 340.0f;
constexpr float kCoinsWidth = 262.0f;
constexpr float kCashWidth = 246.0f;

// The number a counter shows now: its displayed value, rounded.
long long Shown(const AmountCounter& counter) {
  // Rounds rather than truncates, so a counter running at 99.7 already reads 100 instead of
  // lagging one behind.
  return static_cast<long long>(std::nearbyint(counter.visualAmount2));
}

// A counter: the pill, the amount's picture over its left end, the number (five characters at
// most: the compact form), a plus button over its right end.
Node* Counter(Node* parent, const char* name, const char* icon, UiLabel** count, Node** symbol,
              UiButton** plus) {
  Node* n = parent->CreateChild(name);
  n->AddComponent<UiRect>();
  Node* pill = ScreenLook::Panel(n, "Pill", "panelCounter")->node();
  RectOf(pill)->Fill(34, 8, 14, 8);
  *symbol = ScreenLook::Icon(n, "Icon", icon)->node();
  RectOf(*symbol)->Place(UiAnchor::Left, {-4, 0}, {92, 92});
  *count = ScreenLook::Label(n, "Count", "0", UiStyle::kBody);
  // Insets run left, bottom, right, top. The 74 on the right is what the plus button covers: it is
  // 80 wide and stands 6 past the edge. In the 262 wide coins counter this leaves 104 for the
  // number.
  RectOf((*count)->node())->Fill(84, 12, 74, 12);
  (*count)->wrap = false;
  (*count)->minSize = 30.0f;
  *plus = ScreenLook::Button(n, "Plus", "", "Small", 0.6f);
  (*plus)->rect()->Place(UiAnchor::Right, {6, 2}, {80, 80});
  // The path must match the nodes that ScreenLook::Button creates; the icon hangs under the
  // button's own face instead of beside it.
  RectOf(ScreenLook::Icon((*plus)->node()->Find("Body/Face"), "Icon", "iconPlus")->node())
      ->Fill(18, 12, 18, 10);
  return n;
}

// A button that is only a picture.
UiButton* IconButton(Node* parent, const char* name, const char* icon, Vec2 size) {
  Node* n = parent->CreateChild(name);
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, size);
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  ScreenLook::Icon(body, "Icon", icon);
  // The button squeezes its body on a press, so the icon has to hang under this node to move with
  // it.
  button->body = body;
  return button;
}
}  // namespace

TopBar* TopBar::Build(UiCanvas& canvas, GameManager& game) {
  Node* root = canvas.content()->CreateChild("TopBar");
  // The height is only a first value: Update sets it again from the canvas's real top margin.
  root->AddComponent<UiRect>()->FillWidth(1, kHeight + UiStyle::kSafeMargin);
  root->AddComponent<DrawGroup>();
  auto* bar = root->AddComponent<TopBar>();
  bar->game = &game;
  bar->canvas = &canvas;
  bar->backing = ScreenLook::Panel(root, "Backing", "panelTopBar")->node();
  // The parts hang in a box beside the backing, not under it, so the backing can reach to the
  // screen's top edge while Update insets the parts.
  bar->items = UiFactory::Box(root, "Items");

  bar->player = bar->items->CreateChild("Player");
  bar->player->AddComponent<UiRect>()->Place(UiAnchor::Left, {0, 0}, {kPlayerWidth, 140});
  Node* frame =
      ScreenLook::Panel(bar->player, "Frame", "avatarFrame", Color::White(), 0.45f)->node();
  RectOf(frame)->Place(UiAnchor::Left, {0, 0}, {124, 124});
  Node* face = ScreenLook::Panel(frame, "Face", "panelLight", Color::White(), 0.4f)->node();
  RectOf(face)->Fill(14, 14, 14, 14);
  bar->avatar = ScreenLook::Icon(face, "Avatar", "iconProfile");
  RectOf(bar->avatar->node())->Fill(8, 8, 8, 8);
  bar->name = ScreenLook::Label(bar->player, "Name", "", UiStyle::kBody);
  RectOf(bar->name->node())->Fill(140, 76, 0, 6);
  bar->name->align = Text::Align::Left;
  bar->name->wrap = false;

  // Hangs under items rather than under the player's part, so it can be shown or hidden
  // separately; the 140 lines it up with the name.
  bar->trophies = bar->items->CreateChild("Trophies");
  bar->trophies->AddComponent<UiRect>()->Place(UiAnchor::Left, {140, -28}, {200, 84});
  bar->trophies->AddComponent<DrawGroup>();
  bar->trophyButton = bar->trophies->AddComponent<UiButton>();
  Node* trophyBody = UiFactory::Box(bar->trophies, "Body");
  bar->trophyButton->body = trophyBody;
  bar->trophyIcon = ScreenLook::Icon(trophyBody, "Icon", "iconTrophy")->node();
  RectOf(bar->trophyIcon)->Place(UiAnchor::TopLeft, {0, 2}, {54, 54});
  bar->trophyCount = ScreenLook::Label(trophyBody, "Count", "0", UiStyle::kBody);
  RectOf(bar->trophyCount->node())->Place(UiAnchor::TopLeft, {62, 0}, {138, 54});
  bar->trophyCount->align = Text::Align::Left;
  bar->trophyCount->wrap = false;
  Node* rankBar =
      ScreenLook::Panel(trophyBody, "RankBar", "loadingBarBack", Color::White(), 0.35f)->node();
  RectOf(rankBar)->Place(UiAnchor::BottomLeft, {0, 2}, {196, 24});
  bar->rankFill =
      ScreenLook::Panel(rankBar, "Fill", "loadingBarFill", Color::White(), 0.3f)->node();

  bar->gearButton = IconButton(bar->items, "Gear", "iconGear", {110, 110});
  bar->gearButton->rect()->Place(UiAnchor::Right, {0, 0}, {110, 110});
  bar->gear = bar->gearButton->node();
  bar->cash =
      Counter(bar->items, "Cash", "iconCash", &bar->cashCount, &bar->cashIcon, &bar->cashPlus);
  // Counters are placed from the right edge inwards. The gear takes 110 and a gap of 8 makes 118;
  // the cash counter's 246 and a gap of 10 then put the coins' right edge at -374.
  RectOf(bar->cash)->Place(UiAnchor::Right, {-118, 0}, {kCashWidth, 100});
  bar->coins =
      Counter(bar->items, "Coins", "iconCoin", &bar->coinCount, &bar->coinIcon, &bar->coinsPlus);
  RectOf(bar->coins)->Place(UiAnchor::Right, {-118 - kCashWidth - 10, 0}, {kCoinsWidth, 100});

  // The callbacks are looked up at the click, so they may be set after Build, and an empty one
  // makes the button do nothing.
  bar->coinsClicked_ = bar->coinsPlus->clicked.Connect([bar] {
    if (bar->onStore) bar->onStore();
  });
  bar->cashClicked_ = bar->cashPlus->clicked.Connect([bar] {
    if (bar->onStore) bar->onStore();
  });
  bar->gearClicked_ = bar->gearButton->clicked.Connect([bar] {
    if (bar->onSettings) bar->onSettings();
  });
  bar->trophyClicked_ = bar->trophyButton->clicked.Connect([bar] {
    // The rank and how far the next one is, as a short message.
    RankManager* ranks = RankManager::instance;
    CollectionManager* collection = CollectionManager::instance;
    if (!ranks || ranks->ranks.empty() || !collection) return;
    // Asks for the stored amount, not the number on the counter, which may still be running
    // towards it.
    const int32_t trophies = collection->RequestAmount(words::kAmountTrophy);
    const int rank = ranks->GetRankWithTrophies(trophies);
    std::string text = ranks->ranks[static_cast<size_t>(rank)].name;
    // The top rank has no next one, so its message is the name alone. Otherwise the distance
    // follows: with 420 trophies and a next requirement of 500 the text says 80.
    if (rank + 1 < static_cast<int>(ranks->ranks.size()))
      text += ": " +
              std::to_string(ranks->ranks[static_cast<size_t>(rank + 1)].trophyReq - trophies) +
              " <sprite=3> to " + ranks->ranks[static_cast<size_t>(rank + 1)].name;
    bar->game->ShowPopUpMessage(text);
  });
  return bar;
}

// Starts with the layout, then the visibility of backing and gear, then the values. The managers
// may be absent; the counters then read 0 and the rank bar stays hidden.
void TopBar::Update() {
  // Inside the safe margins, under a notch too.
  const float top = canvas ? ScreenLook::SafeTop(*canvas) : UiStyle::kSafeMargin;
  RectOf(node())->FillWidth(1, kHeight + top);
  RectOf(items)->Fill(UiStyle::kSafeMargin, 0, UiStyle::kSafeMargin, top);
  backing->SetActive(player->activeSelf());
  Node* menu = game ? game->screens().menuUi : nullptr;
  gear->SetActive(menu && menu->activeSelf() && player->activeSelf());

  CollectionManager* collection = CollectionManager::instance;
  name->SetText(game ? game->GetPlayerInfo(words::kYou, words::kInfoName).ToText()
                     : std::string(words::kYou));
  if (collection) {
    const int selected = collection->GetSelectedItemIndex(words::kItemAvatar);
    // A selection outside the list leaves the avatar in the colour it had.
    if (selected >= 0 && selected < collection->AvatarCount())
      avatar->sprite()->color = collection->avatars[static_cast<size_t>(selected)].avatarColor;
  }
  coinCount->SetText(HallFacts::Compact(collection ? Shown(collection->currency) : 0));
  cashCount->SetText(HallFacts::Compact(collection ? Shown(collection->specialCurrency) : 0));
  // This is the running display value, while the rank bar below uses the stored one, so the two
  // can differ for as long as the counter runs.
  trophyCount->SetText(HallFacts::Number(collection ? Shown(collection->trophy) : 0));

  // The rank bar: how far the stored trophies are through their rank, in the rank's colour.
  float progress = 0.0f;
  Color colour = UiStyle::kYellow;
  if (RankManager* ranks = RankManager::instance; ranks && collection && !ranks->ranks.empty()) {
    const int32_t stored = collection->RequestAmount(words::kAmountTrophy);
    progress = ranks->GetRankProgressOnWithTrophies(stored);
    // Keeps the index inside the list, which the check above has shown not to be empty: with 8
    // ranks it stays within 0 to 7.
    const int rank = std::clamp(ranks->GetRankWithTrophies(stored), 0,
                                static_cast<int>(ranks->ranks.size()) - 1);
    colour = ranks->ranks[static_cast<size_t>(rank)].rankTextColor;
  }
  // The fill's width comes from its anchors alone, as its own width is 0: progress 0.5 covers 98
  // of the bar's 196 units. The height of -8 leaves 16 of the bar's 24.
  UiRect* r = RectOf(rankFill);
  r->anchorMin = {0, 0};
  r->anchorMax = {std::clamp(progress, 0.0f, 1.0f), 1};
  r->pivot = {0, 0.5f};
  r->size = {0, -8};
  r->position = {0, 0};
  // Below about 4 of the 196 units the fill is hidden instead of drawn as a sliver.
  rankFill->SetActive(progress > 0.02f);
  if (auto* s = rankFill->GetComponent<Sprite>())
    s->color = Color::Lerp(colour, Color::White(), 0.2f);
}
