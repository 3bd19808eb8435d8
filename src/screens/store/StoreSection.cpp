/*
 * Lays the store out as one scrolling list and redraws it from StoreManager every frame. Build
 * creates a fixed set of rows and cards, and nothing is added or removed afterwards: DrawGroup
 * fills the cards with the elements on show and shrinks unused rows to zero height. Update first
 * switches between the list and the offline panel, makes sure the store has been built, then draws
 * the spinner card, the groups and the headers. Purchases are handled by the cards and the spinner
 * button only opens its screen.
 */
#include "screens/store/StoreSection.h"

#include <algorithm>

#include "economy/StoreManager.h"
#include "game/TimeText.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/ScreenLook.h"
#include "screens/store/SpinnerWheel.h"
#include "services/TimersManager.h"

namespace {
constexpr float kTopBarHeight = 190.0f;  // the top bar below the safe margin
constexpr float kHeaderHeight = 120.0f;
constexpr float kGap = 30.0f;

// Adds a title row to the list and returns it, so that the caller can hang more on it or change
// its height later.
Node* Header(UiScrollList* list, const std::string& name, const std::string& title) {
  Node* row = list->AddRow(name, kHeaderHeight);
  UiLabel* label = ScreenLook::Label(row, "Title", title, UiStyle::kHeading);
  RectOf(label->node())->Fill(10, 10, 10, 20);
  label->align = Text::Align::Left;
  label->wrap = false;
  return row;
}
}  // namespace

StoreSection* StoreSection::Build(Node* page, UiCanvas& canvas) {
  Node* n = UiFactory::Box(page, "Store");
  auto* self = n->AddComponent<StoreSection>();
  self->canvas = &canvas;
  self->list = UiFactory::ScrollList(n, "List");
  // The list adds no spacing of its own; each card row carries its gap within its height. A row
  // shrunk to zero therefore leaves no gap behind.
  self->list->spacing = 0;
  self->list->sideInset = 0;
  self->list->paddingBottom = 60;
  UiScrollList* list = self->list;
  // A child of the section and not of the list, so it can show while the list is hidden.
  self->offline = ScreenLook::Panel(n, "Offline", "panelDark")->node();
  RectOf(self->offline)->Place(UiAnchor::Center, {0, 0}, {900, 420});
  UiLabel* offlineText =
      ScreenLook::Label(self->offline, "Text", "Sign in to shop: the store keeps what you buy.",
                        UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(offlineText->node())->Fill(60, 60, 60, 60);

  // The daily spinner.
  self->spinnerRow = list->AddRow("Spinner", 470);
  Node* card = ScreenLook::Panel(self->spinnerRow, "Card", "panelDark")->node();
  RectOf(card)->Fill(0, 20, 0, 0);
  // At a diameter of 400 the wheel is under the 500 at which it writes amounts, so only the prize
  // pictures appear here.
  self->wheel = SpinnerWheel::Build(card, 400);
  RectOf(self->wheel->node())->Place(UiAnchor::Left, {20, 0}, {400, 400});
  UiLabel* title = ScreenLook::Label(card, "Title", "Daily spinner", UiStyle::kHeading);
  RectOf(title->node())->Place(UiAnchor::TopRight, {-30, -40}, {500, 80});
  title->wrap = false;
  self->spinText =
      ScreenLook::Label(card, "Text", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(self->spinText->node())->Place(UiAnchor::Right, {-30, 40}, {500, 120});
  self->spin = ScreenLook::Button(card, "Spin", "Spin", "Green");
  self->spin->rect()->Place(UiAnchor::BottomRight, {-50, 40}, {440, 150});
  self->spinClicked_ = self->spin->clicked.Connect([] {
    if (StoreManager* store = StoreManager::instance) store->OpenSpinnerScreen();
  });

  // Makes a header, then enough rows for max cards, then the cards, all up front. The order of the
  // calls below is the order in the list, since each call appends its rows.
  auto addGroup = [&](const std::string& name, const std::string& title, int columns, int max,
                      bool chat) {
    Group g;
    g.name = name;
    g.columns = columns;
    g.rowHeight = (chat ? StoreCard::kChatHeight : StoreCard::kHeight) + kGap;
    Node* header = Header(list, name + "Header", title);
    // These two groups have header parts that Update changes later, so their nodes are kept.
    if (name == "Chats") self->chatsHeader = header;
    if (name == "Bags") {
      self->bagsHint =
          ScreenLook::Label(header, "Hint", "", UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
      RectOf(self->bagsHint->node())->Place(UiAnchor::BottomRight, {-10, 14}, {600, 70});
      self->bagsHint->align = Text::Align::Right;
      self->bagsHint->wrap = false;
    }
    // Division rounded up: seven cards in three columns would need (7 + 2) / 3 = 3 rows, the last
    // one partly filled.
    const int rows = (max + columns - 1) / columns;
    for (int r = 0; r < rows; ++r)
      g.rows.push_back(list->AddRow(name + std::to_string(r), g.rowHeight));
    // Cards fill the rows from left to right, card i going to row i / columns. DrawGroup counts on
    // the same order.
    for (int i = 0; i < max; ++i)
      g.cards.push_back(StoreCard::Build(g.rows[static_cast<size_t>(i / columns)],
                                         name + "Card" + std::to_string(i), chat));
    self->groups.push_back(std::move(g));
  };
  addGroup("Bags", "Bags", kColumns, 7, false);
  addGroup("Coins", "Coins", kColumns, 7, false);
  addGroup("Chats", "Chat packs", kChatColumns, 8, true);
  return self;
}

// Refreshes the store's elements on entering, before the next draw reads them.
void StoreSection::OnEnter() {
  if (StoreManager* store = StoreManager::instance) store->UpdateStore();
}

// Finds the first visible card of a product, or nullptr when none shows it. The pointer leads into
// the group's own card vector, so it holds only as long as that vector is unchanged.
StoreCard* StoreSection::CardOf(const std::string& productId) {
  for (Group& g : groups)
    for (StoreCard& c : g.cards)
      if (c.node->activeSelf() && c.productId() == productId) return &c;
  return nullptr;
}

void StoreSection::DrawGroup(Group& group) {
  StoreManager* store = StoreManager::instance;
  // Pointers into the store's own elements, used within this call and not kept, because the store
  // may rebuild its groups between frames.
  std::vector<const StoreElement*> shown;
  if (store) {
    // A lookup with find adds no empty group to the store when the name is unknown; the group then
    // simply draws no cards.
    auto found = store->groups.find(group.name);
    if (found != store->groups.end())
      for (const StoreElement& e : found->second)
        if (e.shown && e.product) shown.push_back(&e);
  }
  // The column count tells chat groups from the others, so kChatColumns and kColumns have to
  // differ.
  const float cardWidth = group.columns == kChatColumns ? StoreCard::kChatWidth : StoreCard::kWidth;
  const float rowWidth = 1080.0f - 2 * UiStyle::kSafeMargin;
  // The width left over is shared between the columns, with the outer cards flush to the row's
  // edges. In a row 1000 wide, three cards of 300 would leave gaps of 50. The division needs at
  // least two columns.
  const float gap = (rowWidth - cardWidth * static_cast<float>(group.columns)) /
                    static_cast<float>(group.columns - 1);
  // All cards are visited, not just the filled ones: those past the last element get nullptr and
  // hide, which clears what they showed before.
  for (size_t i = 0; i < group.cards.size(); ++i) {
    StoreCard& card = group.cards[i];
    const StoreElement* e = i < shown.size() ? shown[i] : nullptr;
    card.Show(e, group.name);
    const size_t column = i % static_cast<size_t>(group.columns);
    // The height is 0 because each card hangs in its own row, which the list places.
    RectOf(card.node)->position = {static_cast<float>(column) * (cardWidth + gap), 0};
  }
  // Rows past the last shown card take no room.
  for (size_t r = 0; r < group.rows.size(); ++r) {
    // A row is used if its first card is. With four elements in three columns, row 1 starts at 3
    // and stays, while row 2 starts at 6 and shrinks.
    const bool used = r * static_cast<size_t>(group.columns) < shown.size();
    RectOf(group.rows[r])->size.y = used ? group.rowHeight : 0.0f;
  }
}

void StoreSection::DrawSpinner() {
  StoreManager* store = StoreManager::instance;
  if (!store) return;
  wheel->wheel = store->storeSpinner;
  TimersManager* timers = TimersManager::instance;
  const int64_t free = timers ? timers->GetMiscTimerInfo("FreeSpinner", "Amount") : 0;
  const int64_t ads = timers ? timers->GetMiscTimerInfo("AdSpinner", "Amount") : 0;
  std::string text;
  // Free spins are offered before those for an ad, and the wait is shown only when both counts are
  // 0. Without a TimersManager both counts and the wait are 0.
  if (free > 0) {
    text = std::to_string(free) + (free == 1 ? " free spin" : " free spins") + " waiting!";
  } else if (ads > 0) {
    text = std::to_string(ads) + (ads == 1 ? " spin" : " spins") + " for a short ad";
  } else {
    const int32_t left = timers ? timers->GetTimeLeft("FreeSpinner") : 0;
    text = "Free spins again in " + timetext::FloatIntoTime(static_cast<float>(left), true);
  }
  spinText->SetText(text);
  // Follows the same order as the text. With no spins left the button still opens the spinner
  // screen, hence "Look".
  ScreenLook::LabelOf(spin)->SetText(free > 0 ? "Spin free" : ads > 0 ? "Spin (ad)" : "Look");
}

void StoreSection::Update() {
  StoreManager* store = StoreManager::instance;
  // Set before the early return, so the offline panel also appears when there is no store.
  offline->SetActive(store == nullptr);
  list->node()->SetActive(store != nullptr);
  if (!store) return;
  // Covers the case where the section is drawn before the store was built; the call repeats each
  // frame until builtStore is set.
  if (store && !store->builtStore) store->UpdateStore();
  // The list keeps below the top bar.
  if (canvas)
    RectOf(list->node())
        ->Fill(UiStyle::kSafeMargin, 0, UiStyle::kSafeMargin,
               ScreenLook::SafeTop(*canvas) + kTopBarHeight);
  DrawSpinner();
  for (Group& g : groups) DrawGroup(g);
  // A taken daily club bag says when the next one comes.
  TimersManager* timers = TimersManager::instance;
  // False without a TimersManager, which also guards the timers call below. An amount under 1
  // means no club bag is ready.
  const bool clubTaken = timers && timers->GetMiscTimerInfo("ClubBag", "Amount") < 1;
  bagsHint->SetText(clubTaken ? "Next club bag in " +
                                    timetext::FloatIntoTime(
                                        static_cast<float>(timers->GetTimeLeft("ClubBag")), true)
                              : "");
  if (chatsHeader)
    RectOf(chatsHeader)->size.y = store && store->chatsHeaderShown ? kHeaderHeight : 0;
  // The title is switched off along with the row's height, as a row of zero height does not
  // deactivate its label.
  if (chatsHeader) chatsHeader->Find("Title")->SetActive(store && store->chatsHeaderShown);
}
