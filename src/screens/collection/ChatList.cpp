/*
 * Builds one scroll list holding the message slots, the messages and a closing button row, then
 * redraws it from the collection manager. Pressing a slot only changes which slot is being filled.
 * Pressing a message stores it into that slot through the manager and redraws. The rows are made
 * once in the constructor. Redraw changes their texts and marks, and moves rows between the list
 * and a switched-off spare node as ownership changes.
 */
#include "screens/collection/ChatList.h"

#include "economy/CollectionManager.h"
#include "economy/NotiBalls.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"

namespace {
constexpr float kRowHeight = 120.0f;

// Makes a row shared by slots and messages, differing only in its back panel. The label's right
// inset of 140 leaves room for the mark, which is 80 wide and sits 30 from the right edge.
ChatList::Row MakeRow(UiScrollList* list, const std::string& name, const std::string& panel) {
  ChatList::Row row;
  row.node = list->AddRow(name, kRowHeight);
  row.node->AddComponent<DrawGroup>();
  row.button = row.node->AddComponent<UiButton>();
  Node* body = UiFactory::Box(row.node, "Body");
  row.button->body = body;
  ScreenLook::Panel(body, "Back", panel);
  row.text = ScreenLook::Label(body, "Text", "", UiStyle::kBody);
  RectOf(row.text->node())->Fill(40, 10, 140, 10);
  row.text->align = Text::Align::Left;
  row.text->wrap = false;
  row.mark = ScreenLook::Icon(body, "Mark", "iconChat")->node();
  RectOf(row.mark)->Place(UiAnchor::Right, {-30, 0}, {80, 80});
  row.newTag = CollectionLook::Badge(body, "New", false);
  return row;
}

UiLabel* Heading(UiScrollList* list, const std::string& name, const std::string& text) {
  Node* row = list->AddRow(name, 70);
  UiLabel* label =
      ScreenLook::Label(row, "Text", text, UiStyle::kSmall, Text::Font::Display, UiStyle::kPale);
  label->align = Text::Align::Left;
  label->wrap = false;
  return label;
}
}  // namespace

ChatList::ChatList(Node* parent) {
  list = UiFactory::ScrollList(parent, "ListChat");
  list->spacing = 16;
  // Switched off at once, so a row parked under it disappears without being destroyed and can come
  // back when its message is owned.
  spare_ = list->node()->CreateChild("Spare");
  spare_->SetActive(false);
  Heading(list, "SlotsHeading", "Your quick messages: tap one to change it");
  for (int s = 0; s < kSlots; ++s) {
    Row row = MakeRow(list, "Slot" + std::to_string(s), "panelCard");
    // The handler captures the slot number and this object, not the row, so growing the vector
    // does no harm, but the list must stay at one address while connected.
    clicked_.push_back(row.button->clicked.Connect([this, s] { PressSlot(s); }));
    slots.push_back(row);
  }
  Heading(list, "ChatsHeading", "Messages you own");
  const CollectionManager* c = CollectionManager::instance;
  // Without a manager no message rows are made, and Redraw adds none later.
  const size_t count = c ? c->chats.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    Row row = MakeRow(list, "Chat" + std::to_string(i), "panelDark");
    const int chat = static_cast<int>(i);
    clicked_.push_back(row.button->clicked.Connect([this, chat] { PressChat(chat); }));
    chats.push_back(row);
  }
  Node* moreRow = list->AddRow("More", 160);
  more = ScreenLook::Button(moreRow, "GetMore", "More messages", "Green");
  more->rect()->Place(UiAnchor::Center, {}, {560, 150});
  // Taken after the last row is added and before Redraw moves any aside, because from then on the
  // content's children are no longer the full order.
  for (const auto& row : list->content()->children()) allRows_.push_back(row.get());
  clicked_.push_back(more->clicked.Connect([this] {
    CollectionLook::Click();
    // Looked up at press time, so the owner may set it after construction.
    if (onMore) onMore();
  }));
}

void ChatList::Redraw() {
  const CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  // An index outside the manager's messages, such as a negative one for an empty slot, gives an
  // empty text instead of reading past the list.
  auto message = [c](int chat) {
    return chat >= 0 && chat < static_cast<int>(c->chats.size())
               ? c->chats[static_cast<size_t>(chat)].message
               : std::string();
  };
  // Kept beyond the loop because the message rows below need the choice of the selected slot for
  // their marks.
  int chosen[kSlots];
  for (int s = 0; s < kSlots; ++s) {
    chosen[s] = c->GetSelectedItemIndex("Chat" + std::to_string(s));
    Row& row = slots[static_cast<size_t>(s)];
    row.text->SetText(std::to_string(s + 1) + ".  " + message(chosen[s]));
    row.mark->SetActive(s == selectingSlot);
    // The slot being chosen for is drawn light, with dark text.
    ScreenLook::DressPanel(row.node->Find("Body/Back"),
                           s == selectingSlot ? "panelLight" : "panelCard", Color::White(), 1.0f);
    if (auto* text = row.text->node()->GetComponent<Text>()) {
      const bool chosenSlot = s == selectingSlot;
      text->color = chosenSlot ? UiStyle::kTextDark : Color::White();
      text->outline = chosenSlot ? Color::Clear() : UiStyle::kOutline;
      text->shadow = chosenSlot ? Color::Clear() : UiStyle::kOutline.WithAlpha(0.55f);
    }
  }
  // Starts as true so that headings, slots and the last row stay in the list; the loop overwrites
  // the message rows alone.
  std::vector<bool> shown(allRows_.size(), true);
  for (size_t i = 0; i < chats.size(); ++i) {
    Row& row = chats[i];
    const int chat = static_cast<int>(i);
    const bool owned = c->IsItemOwned("Chat", chat);
    // Found by node because the two indexes differ: after two headings and five slots, message 0
    // is row 7.
    for (size_t r = 0; r < allRows_.size(); ++r)
      if (allRows_[r] == row.node) shown[r] = owned;
    row.text->SetText(message(chat));
    // Marks the message held by the slot being filled; a message used in another slot gets no
    // mark.
    row.mark->SetActive(chosen[selectingSlot] == chat);
    row.newTag->SetMark(NotiBalls::instance && NotiBalls::instance->IsItemNew("Chat", chat));
  }
  // Only the messages owned are offered.
  CollectionLook::ArrangeRows(list->content(), spare_, allRows_, shown);
}

// Only switches the list on or off; a caller that shows it must also call Redraw to get current
// texts.
void ChatList::SetShown(bool shown) {
  list->node()->SetActive(shown);
}

// The slot must be from 0 to kSlots - 1, since Redraw uses it as an index. Nothing is saved here.
void ChatList::PressSlot(int slot) {
  CollectionLook::Click();
  selectingSlot = slot;
  Redraw();
}

void ChatList::PressChat(int chat) {
  CollectionManager* c = CollectionManager::instance;
  if (!c || !c->IsItemOwned("Chat", chat)) return;
  // The new mark is removed before Redraw, so the row's badge is already gone when the list is
  // drawn again.
  if (NotiBalls* marks = NotiBalls::instance) {
    marks->AddOrRemoveNotificationBalls(false, "Chat", chat);
    marks->UpdateNotificationBalls();
  }
  c->SelectChat(chat, selectingSlot);
  Redraw();
}
