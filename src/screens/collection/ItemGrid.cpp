/*
 * Builds a scrolling list of cards for one item type and keeps it in the collection's sort order.
 * The constructor makes one card per item, and the cards never move: Redraw sorts the item indices
 * into order_ and has the card at each place show the item at that place. Presses and CardOf go
 * through order_ as well, so they follow the last Redraw.
 */
#include "screens/collection/ItemGrid.h"

#include <algorithm>

#include "economy/CollectionManager.h"
#include "economy/LineupManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/engine/ui/UiStyle.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "screens/collection/ItemCard.h"

namespace {
constexpr float kCardHeight = 350.0f;
constexpr float kLineupHeight = 300.0f;
}  // namespace

ItemGrid::ItemGrid(Node* parent, std::string type) : type_(std::move(type)) {
  list = UiFactory::ScrollList(parent, "List" + type_);
  list->spacing = UiStyle::kGap;
  const CollectionManager* c = CollectionManager::instance;
  const int count = c ? c->GetItemCountWithType(type_) : 0;
  const bool lineups = type_ == "Lineup";
  // Line-ups take a full-width row each, other types three to a row. Item 4 of a three-column list
  // lands in row 1, column 1.
  const int columns = lineups ? 1 : 3;
  // The list's title, as the selection screen's: what is chosen, and for which line-up.
  Node* titleRow = list->AddRow("Title", 64);
  title =
      ScreenLook::Label(titleRow, "Text", "", UiStyle::kSmall, Text::Font::Display, UiStyle::kPale);
  title->align = Text::Align::Left;
  title->wrap = false;
  if (auto* text = title->node()->GetComponent<Text>()) text->richText = false;  // a line-up's name
  Node* row = nullptr;
  for (int i = 0; i < count; ++i) {
    const int column = i % columns;
    if (column == 0)
      row =
          list->AddRow("Row" + std::to_string(i / columns), lineups ? kLineupHeight : kCardHeight);
    Node* box = UiFactory::Box(row, "Cell" + std::to_string(column));
    UiRect* r = RectOf(box);
    r->anchorMin = {static_cast<float>(column) / columns, 0};
    r->anchorMax = {static_cast<float>(column + 1) / columns, 1};
    // The cell is narrower than its third of the row by one gap, which keeps neighbours apart.
    r->size = {-UiStyle::kGap, 0};
    ItemCard* card = ItemCard::Build(box, "Card");
    // The press handler remembers the card's place, not an item, because sorting changes which
    // item the card shows.
    const size_t place = cards.size();
    clicked_.push_back(card->button->clicked.Connect([this, place] {
      // Before the first Redraw order_ is empty, so a press does nothing.
      if (place < order_.size() && onPress) onPress(type_, order_[place]);
    }));
    cards.push_back(card);
  }
}

void ItemGrid::Redraw() {
  const CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  std::vector<int> shown;
  // The sort is given all indices from 0 up, one per card.
  for (size_t i = 0; i < cards.size(); ++i) shown.push_back(static_cast<int>(i));
  order_ = c->SortItemSelectionList(type_, shown);
  std::string text;
  if (type_ == "Lineup") {
    text = "Choose a line-up";
  } else {
    text = "Choose a " + CollectionLook::TypeWord(type_);
    // Grips and moves are titled without a line-up's name; the other item types name the current
    // one.
    if (type_ == "Ball") {
      text += ": grips are consumed on loss";
    } else if (type_ != "Move" && LineupManager::instance) {
      text +=
          " for " + LineupManager::instance->ReadLineup("Name", CollectionLook::CurrentLineup());
    }
  }
  title->SetText(text);
  for (size_t place = 0; place < cards.size() && place < order_.size(); ++place)
    cards[place]->Show(type_, order_[place]);
}

void ItemGrid::SetShown(bool shown) {
  list->node()->SetActive(shown);
}

// Finds the item's place in order_ and returns the card there. The result holds only until the
// next Redraw, which may give that card another item.
ItemCard* ItemGrid::CardOf(int index) const {
  auto it = std::find(order_.begin(), order_.end(), index);
  if (it == order_.end()) return nullptr;
  return cards[static_cast<size_t>(it - order_.begin())];
}
