/*
 * Builds the collection page once and then keeps it in step with the managers. Presses go to the
 * managers or open another screen, usually followed by a redraw, while change signals merely set a
 * flag. Update lays the page out, refreshes the badge of the menu's tab and redraws the section
 * when it comes into view, when the flag is set or when the refresh time is up. The current tab
 * decides which list is switched on and redrawn. Build must create the lists before it first shows
 * a tab, because showing one touches them all.
 */
#include "screens/collection/CollectionSection.h"

#include <algorithm>

#include "economy/CollectionManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "game/AnimationCurve.h"
#include "game/AudioManager.h"
#include "game/CurveLibrary.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/ButtonArt.h"
#include "screens/MainMenu.h"
#include "screens/OfferPopup.h"
#include "screens/ScreenLook.h"
#include "screens/TopBar.h"
#include "screens/collection/AvatarList.h"
#include "screens/collection/CharacterPreview.h"
#include "screens/collection/ChatList.h"
#include "screens/collection/CollectionLook.h"
#include "screens/collection/HistoryList.h"
#include "screens/collection/ItemGrid.h"
#include "screens/collection/ItemScreen.h"
#include "screens/collection/LineupRenamePopup.h"

namespace {
constexpr float kHeaderHeight = 440.0f;
constexpr float kTabHeight = 112.0f;
constexpr float kRefreshSeconds = 0.5f;
// Indexed by Tab, so the order must follow the enum: entry 7 names the button that opens kChats.
constexpr const char* kTabNames[] = {"Rackets",  "Skins",   "Shoes", "Training", "Grips",
                                     "Specials", "Avatars", "Chats", "History",  "Line-ups"};
// The position is also the stat index handed to GetTotalStats, so reordering the words would put
// them over the wrong totals.
constexpr const char* kStatShort[] = {"Strength", "Curve", "Agility", "Reach"};

// The colour completes a picture name: "Green" gives "buttonGreen". A button without ButtonArt is
// left as it is.
void SetButtonColour(UiButton* button, const std::string& colour) {
  if (auto* art = button->node()->GetComponent<ButtonArt>()) art->picture = "button" + colour;
}

// A small button with a picture and a plus on it.
UiButton* PlusButton(Node* parent, const std::string& name, const std::string& icon) {
  UiButton* button = ScreenLook::Button(parent, name, "", "Small", 0.6f);
  Node* face = button->node()->Find("Body/Face");
  // The right inset of 60 is the plus sign's 48 plus its 12 from the edge, so the two pictures do
  // not overlap.
  RectOf(ScreenLook::Icon(face, "Icon", icon)->node())->Fill(14, 8, 60, 8);
  RectOf(ScreenLook::Icon(face, "Plus", "iconPlus")->node())
      ->Place(UiAnchor::Right, {-12, 0}, {48, 48});
  return button;
}
}  // namespace

CollectionSection* CollectionSection::Build(Node* page, const Inputs& inputs) {
  // The component sits on the canvas's node and not on the page, as Update also has work to do
  // while another page is current. The canvas must not be null.
  auto* self = inputs.canvas->node()->AddComponent<CollectionSection>();
  self->inputs = inputs;
  self->page = page;

  // The header: the figure and the line-up.
  self->header = ScreenLook::Panel(page, "CollectionHeader", "panelCard")->node();
  // A first placement only; Update replaces it with one measured from the safe top.
  RectOf(self->header)->FillWidth(1, kHeaderHeight, -220, 48);
  Node* previewBox = UiFactory::Box(self->header, "PreviewBox");
  RectOf(previewBox)->Place(UiAnchor::Left, {16, 0}, {290, 400});
  self->preview = CharacterPreview::Build(previewBox, "Preview");
  self->lineupName = ScreenLook::Label(self->header, "LineupName", "", UiStyle::kHeading);
  RectOf(self->lineupName->node())->Place(UiAnchor::TopLeft, {320, -22}, {420, 92});
  self->lineupName->align = Text::Align::Left;
  self->lineupName->wrap = false;
  // The name can be changed by the player, so it is drawn as plain text and markup typed into it
  // has no effect.
  if (auto* text = self->lineupName->node()->GetComponent<Text>()) text->richText = false;
  self->rename = ScreenLook::Button(self->header, "Rename", "Rename", "Blue", 0.7f);
  self->rename->rect()->Place(UiAnchor::TopRight, {-20, -16}, {200, 104});
  for (size_t i = 0; i < self->lineupButtons.size(); ++i) {
    UiButton* b = ScreenLook::Button(self->header, "Lineup" + std::to_string(i),
                                     std::to_string(i + 1), "Blue", 0.7f);
    // The step of 132 is the width of 120 plus a gap of 12, putting the buttons at 320, 452, 584
    // and 716.
    b->rect()->Place(UiAnchor::TopLeft, {320.0f + 132.0f * static_cast<float>(i), -128},
                     {120, 112});
    self->lineupButtons[i] = b;
    const int lineup = static_cast<int>(i);
    self->connections_.push_back(b->clicked.Connect([self, lineup] {
      CollectionLook::Click();
      if (LineupManager* lineups = LineupManager::instance) {
        lineups->SelectLineup(lineup);
        if (AudioManager* audio = AudioManager::instance)
          audio->PlayRequestedClip(audio->equipSound, 0.7f);
      }
      // Redraws at once instead of waiting for Update, so the figure, name and totals change with
      // the press.
      self->Redraw();
    }));
  }
  for (size_t k = 0; k < self->totals.size(); ++k) {
    Node* column = UiFactory::Box(self->header, "Total" + std::to_string(k));
    RectOf(column)->Place(UiAnchor::TopLeft, {320.0f + 160.0f * static_cast<float>(k), -236},
                          {150, 104});
    UiLabel* name = ScreenLook::Label(column, "Name", kStatShort[k], UiStyle::kSmall,
                                      Text::Font::Body, UiStyle::kPale);
    RectOf(name->node())->FillWidth(1, 40, 0);
    name->wrap = false;
    self->totals[k] = ScreenLook::Label(column, "Value", "0", UiStyle::kHeading);
    RectOf(self->totals[k]->node())->FillWidth(0.5f, 56, -6);
    self->totals[k]->wrap = false;
    Node* back = UiFactory::Box(column, "BarBack");
    RectOf(back)->FillWidth(0, 16, 8, 8);
    UiFactory::AddPicture(back, "uiSolid", Color::FromBytes(0x14, 0x1a, 0x38, 0x90), true);
    Node* bar = UiFactory::Box(back, "Bar");
    // Anchor and pivot are both at the left middle, so DrawHeader can scale the bar in x and it
    // shrinks towards its left end. The full width of 134 is the column's 150 less 8 on both
    // sides.
    RectOf(bar)->anchorMin = RectOf(bar)->anchorMax = {0, 0.5f};
    RectOf(bar)->pivot = {0, 0.5f};
    RectOf(bar)->size = {134, 16};
    UiFactory::AddPicture(bar, "uiSolid", UiStyle::kYellow, true);
    self->totalBars[k] = bar;
  }
  self->totalStats = ScreenLook::Label(self->header, "TotalStats", "", UiStyle::kBody,
                                       Text::Font::Display, UiStyle::kYellow);
  RectOf(self->totalStats->node())->Place(UiAnchor::TopLeft, {320, -360}, {330, 64});
  self->totalStats->align = Text::Align::Left;
  self->totalStats->wrap = false;
  self->moreCoins = PlusButton(self->header, "MoreCoins", "iconCoin");
  self->moreCoins->rect()->Place(UiAnchor::TopLeft, {666, -350}, {140, 84});
  self->moreCash = PlusButton(self->header, "MoreCash", "iconCash");
  self->moreCash->rect()->Place(UiAnchor::TopLeft, {820, -350}, {140, 84});

  // The tabs.
  for (int t = 0; t < kTabCount; ++t) {
    TabButton& tabButton = self->tabs[static_cast<size_t>(t)];
    UiButton* b =
        ScreenLook::Button(page, std::string("Tab") + kTabNames[t], kTabNames[t], "Blue", 0.6f);
    tabButton.button = b;
    tabButton.label = ScreenLook::LabelOf(b);
    tabButton.label->maxSize = UiStyle::kSmall + 4;
    tabButton.label->minSize = UiStyle::kSmall;
    tabButton.news = CollectionLook::Badge(b->node(), "New", false);
    tabButton.upgrades = CollectionLook::Badge(b->node(), "Upgrades", true);
    // Overrides the corner placement made by Badge: new items hang at the right and upgrades at
    // the left, so both can show on one tab.
    RectOf(tabButton.news->node())->Place(UiAnchor::TopRight, {26, 30}, {60, 54});
    RectOf(tabButton.upgrades->node())->Place(UiAnchor::TopLeft, {-26, 30}, {60, 54});
    self->connections_.push_back(b->clicked.Connect([self, t] {
      CollectionLook::Click();
      self->ShowTab(t);
    }));
  }

  // The lists.
  self->listArea = UiFactory::Box(page, "CollectionLists");
  // One place per tab, so a tab number indexes it directly. Avatars, chats and history keep a null
  // entry, which users of the vector must check for.
  self->grids.resize(kTabCount);
  for (int t = 0; t < kTabCount; ++t) {
    const std::string type = TypeOfTab(t);
    if (type.empty()) continue;
    self->grids[static_cast<size_t>(t)] = std::make_unique<ItemGrid>(self->listArea, type);
    self->grids[static_cast<size_t>(t)]->onPress = [self](const std::string& type, int index) {
      self->PressItem(type, index);
    };
  }
  self->avatars = std::make_unique<AvatarList>(self->listArea);
  self->avatars->onChanged = [self] { self->Redraw(); };
  self->chats = std::make_unique<ChatList>(self->listArea);
  self->chats->onMore = [self] {
    // With a store running it handles the press itself; otherwise the menu is sent to its store
    // page.
    if (StoreManager* store = StoreManager::instance) {
      store->PressGetMoreChats();
    } else if (self->inputs.menu) {
      self->inputs.menu->GoTo(MainMenu::kStore);
    }
  };
  self->history = std::make_unique<HistoryList>(self->listArea);

  self->itemScreen = ItemScreen::Build(*inputs.canvas);
  self->itemScreen->onChanged = [self] { self->Redraw(); };
  self->renamePopup = LineupRenamePopup::Build(*inputs.canvas);
  self->renamePopup->onRenamed = [self] { self->Redraw(); };
  self->connections_.push_back(self->rename->clicked.Connect([self] {
    CollectionLook::Click();
    self->renamePopup->Open();
  }));
  self->connections_.push_back(
      self->moreCoins->clicked.Connect([self] { self->PressMoreCoins(); }));
  self->connections_.push_back(self->moreCash->clicked.Connect([self] { self->PressMoreCash(); }));
  // The signals only set the flag, so several changes in one frame cost one redraw, and none is
  // drawn while the section is hidden. If the manager is not there at this point, the timed
  // refresh in Update still picks changes up.
  if (CollectionManager* c = CollectionManager::instance) {
    self->connections_.push_back(c->collectionChanged.Connect([self] { self->dirty_ = true; }));
    self->connections_.push_back(c->chatsChanged.Connect([self] { self->dirty_ = true; }));
    self->connections_.push_back(c->lobbyButtonsChanged.Connect([self] { self->dirty_ = true; }));
  }
  // Must stay last: it switches the grids, avatars, chats and history, then draws the header, all
  // of which have to exist.
  self->ShowTab(kRackets);
  return self;
}

// Defined here because the header only forward-declares the list classes, and their unique_ptr
// members need the complete types to be destroyed.
CollectionSection::~CollectionSection() = default;

// The returned words are keys for the managers and grids, not titles: the grips tab works with
// "Ball" and the specials tab with "Move". An empty result means the tab has no ItemGrid.
std::string CollectionSection::TypeOfTab(int tab) {
  switch (tab) {
    case kRackets:
      return "Racket";
    case kSkins:
      return "Skin";
    case kShoes:
      return "Shoe";
    case kTrainings:
      return "Training";
    case kGrips:
      return "Ball";
    case kSpecials:
      return "Move";
    case kLineups:
      return "Lineup";
    default:
      return {};
  }
}

ItemGrid* CollectionSection::GridOf(const std::string& type) const {
  for (const auto& grid : grids)
    if (grid && grid->type() == type) return grid.get();
  return nullptr;
}

void CollectionSection::ShowTab(int tab) {
  // An out-of-range tab goes to the nearest one, -1 to 0 and 12 to 9, which keeps the indexing
  // here and in Redraw valid.
  tab_ = std::clamp(tab, 0, kTabCount - 1);
  for (int t = 0; t < kTabCount; ++t) {
    SetButtonColour(tabs[static_cast<size_t>(t)].button, t == tab_ ? "Green" : "Blue");
    if (auto& grid = grids[static_cast<size_t>(t)]) grid->SetShown(t == tab_);
  }
  avatars->SetShown(tab_ == kAvatars);
  chats->SetShown(tab_ == kChats);
  history->SetShown(tab_ == kHistory);
  Redraw();
}

// Line-ups are handled first because a press selects them directly, without an ownership check or
// an item screen. For other types an item not owned gives a hint and stops, so its new mark is
// left alone.
void CollectionSection::PressItem(const std::string& type, int index) {
  CollectionManager* c = CollectionManager::instance;
  CollectionLook::Click();
  if (!c) return;
  if (type == "Lineup") {
    if (LineupManager* lineups = LineupManager::instance) lineups->SelectLineup(index);
    if (AudioManager* audio = AudioManager::instance)
      audio->PlayRequestedClip(audio->equipSound, 0.7f);
    Redraw();
    return;
  }
  if (!c->IsItemOwned(type, index)) {
    if (GameManager* game = GameManager::instance)
      game->ShowPopUpMessage("Win games to find more items!");
    return;
  }
  // Clears the mark before the closing Redraw, whose badge counts then no longer include this
  // item.
  if (NotiBalls* marks = NotiBalls::instance) {
    marks->AddOrRemoveNotificationBalls(false, type, index);
    marks->UpdateNotificationBalls();
  }
  itemScreen->Open(type, index);
  Redraw();
}

void CollectionSection::PressMoreCoins() {
  CollectionLook::Click();
  if (StoreManager* store = StoreManager::instance) {
    store->OpenOffersScreen("Currency", 0);
  } else if (inputs.offers) {
    inputs.offers->OpenFor(0);
  }
}

void CollectionSection::PressMoreCash() {
  CollectionLook::Click();
  if (StoreManager* store = StoreManager::instance) {
    store->OpenOffersScreen("SpecialCurrency", 0);
  } else if (inputs.menu) {
    inputs.menu->GoTo(MainMenu::kStore);
  }
}

void CollectionSection::Redraw() {
  // Cleared before drawing, so a change signalled during the drawing sets it again and the next
  // Update does not miss it.
  dirty_ = false;
  refresh_ = 0.0f;
  DrawHeader();
  // Only the current tab's list is redrawn; the others are brought up to date by ShowTab when they
  // are chosen.
  if (auto& grid = grids[static_cast<size_t>(tab_)]) grid->Redraw();
  if (tab_ == kAvatars) avatars->Redraw();
  if (tab_ == kChats) chats->Redraw();
  if (tab_ == kHistory) history->Redraw();
  DrawBadges();
}

void CollectionSection::DrawHeader() {
  CollectionManager* c = CollectionManager::instance;
  preview->Show();
  const int current = CollectionLook::CurrentLineup();
  LineupManager* lineups = LineupManager::instance;
  // Without a line-up manager the name comes from the index, counted from one: index 0 reads
  // "Lineup 1". Renaming is hidden then too.
  lineupName->SetText(lineups ? lineups->ReadLineup("Name", current)
                              : "Lineup " + std::to_string(current + 1));
  rename->node()->SetActive(lineups != nullptr);
  for (size_t i = 0; i < lineupButtons.size(); ++i)
    SetButtonColour(lineupButtons[i], static_cast<int>(i) == current ? "Green" : "Blue");
  int sum = 0;
  for (size_t k = 0; k < totals.size(); ++k) {
    const int total = c ? c->GetTotalStats(static_cast<int>(k)) : 0;
    sum += total;
    totals[k]->SetText(std::to_string(total));
    // The bar follows the effectiveness curve and not the plain number: a total of 7 is looked up
    // at 7 / 35 = 0.2. From 35 on it is full, though the label still shows the real total. The
    // floating-point 35 matters, since whole-number division would give 0 for totals from 0 to 34.
    const float share =
        total >= 35 ? 1.0f
                    : CurveLibrary::Shared().Get("statEffectivenessCurve").Evaluate(total / 35.0f);
    // The lower limit keeps a sliver of about 2.7 units visible at zero, and the upper one keeps
    // the bar inside its background.
    totalBars[k]->localScale.x = std::clamp(share, 0.02f, 1.0f);
  }
  totalStats->SetText("total stats: " + std::to_string(sum));
}

// Counts for all tabs, not just the current one. Avatars and chats have their own counters because
// they have no item type here; history has neither and stays at 0.
void CollectionSection::DrawBadges() {
  CollectionManager* c = CollectionManager::instance;
  NotiBalls* marks = NotiBalls::instance;
  for (int t = 0; t < kTabCount; ++t) {
    TabButton& b = tabs[static_cast<size_t>(t)];
    const std::string type = TypeOfTab(t);
    int news = 0;
    if (marks) {
      if (t == kAvatars)
        news = marks->newAvatars;
      else if (t == kChats)
        news = marks->newChats;
      else if (!type.empty())
        news = marks->Count(type);
    }
    b.news->SetCount(news);
    // Grips and line-ups are left out by name, so their upgrade badge is set to 0 whatever the
    // manager holds.
    const bool upgradable = !type.empty() && type != "Ball" && type != "Lineup";
    b.upgrades->SetCount(c && upgradable ? c->GetAvailableUpgradesCountWithType(type) : 0);
  }
}

void CollectionSection::Update() {
  // Below the top bar: the header, the two rows of tabs, then the list to the bottom.
  const float top = ScreenLook::SafeTop(*inputs.canvas) + TopBar::kHeight + 24.0f;
  RectOf(header)->FillWidth(1, kHeaderHeight, -top, UiStyle::kSafeMargin);
  const float width = UiCanvas::kReferenceWidth - 2 * UiStyle::kSafeMargin;
  // Five widths and four gaps of 12 fill the row. For a width of 1000, (1000 + 12) / 5 - 12 =
  // 190.4, and 5 * 190.4 + 4 * 12 is 1000 again.
  const float tabWidth = (width + 12.0f) / 5.0f - 12.0f;
  for (int t = 0; t < kTabCount; ++t) {
    // Five tabs to a row: tab 7 falls in row 1, column 2.
    const int row = t / 5, column = t % 5;
    tabs[static_cast<size_t>(t)].button->rect()->Place(
        UiAnchor::TopLeft,
        {UiStyle::kSafeMargin + (tabWidth + 12.0f) * static_cast<float>(column),
         -(top + kHeaderHeight + 20.0f + (kTabHeight + 10.0f) * static_cast<float>(row))},
        {tabWidth, kTabHeight});
  }
  // The tabs end 20 + 122 + 112 = 254 below the header and the list starts at 30 + 2 * 122 = 274,
  // leaving a gap of 20. A change to the tab rows above must be carried over here.
  RectOf(listArea)->Fill(UiStyle::kSafeMargin - 12, 0, UiStyle::kSafeMargin - 12,
                         top + kHeaderHeight + 30.0f + 2 * (kTabHeight + 10.0f));

  // The bottom bar's tab: new items and upgrades waiting, while the player is elsewhere.
  MainMenu* menu = inputs.menu;
  NotiBalls* marks = NotiBalls::instance;
  const bool here = menu && menu->current() == MainMenu::kCollection;
  refresh_ += deltaTime();
  // The badges are counted again now and then while the menu shows (not during a match).
  const bool menuShown = menu && menu->node()->ActiveInHierarchy();
  // Comes before the counts are read below and before Redraw, so both use fresh numbers.
  if (refresh_ >= kRefreshSeconds && marks && menuShown) marks->UpdateNotificationBalls();
  if (menu && menu->badges[MainMenu::kCollection] && marks) {
    // A ball that is not shown counts as 0, whatever amount it still holds.
    auto count = [](const NotificationBall& ball) { return ball.shown ? ball.amount : 0; };
    menu->badges[MainMenu::kCollection]->SetCount(
        here ? 0 : count(marks->itemsTabBall) + count(marks->itemsTabUpgradesBall));
  }
  // Drawn again on the way in, after a change, and now and then while shown.
  const bool shown = here && menuShown;
  // Needs the page to be current and the menu active, so returning from a match counts as a way in
  // just like changing tabs.
  if (shown && (!wasShown_ || dirty_ || refresh_ >= kRefreshSeconds)) Redraw();
  // Reset only after both tests above have used it. Redraw clears it as well, but while the
  // section is hidden this line alone restarts the interval.
  if (refresh_ >= kRefreshSeconds) refresh_ = 0.0f;
  wasShown_ = shown;
}
