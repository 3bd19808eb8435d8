/*
 * Draws three lobby buttons from the collection manager's selected items and opens the item list
 * for the kind pressed. Build makes the slots and connects the signals, which only mark the row
 * dirty or switch its visibility. Update does the drawing, on a dirty mark or after a second
 * without a redraw, by calling Redraw, which reads everything afresh from the managers and keeps
 * no copy of the selection.
 */
#include "screens/collection/LobbyItemButtons.h"

#include "economy/CollectionManager.h"
#include "economy/LineupManager.h"
#include "game/CourtCatalogue.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "screens/collection/LobbyItemList.h"

namespace {
// The keys given to the collection manager and the list, in slot order. Build indexes this array
// by slot, so it needs an entry for each element of slots.
constexpr const char* kTypes[] = {"Skin", "Ball", "Move"};
}  // namespace

LobbyItemButtons* LobbyItemButtons::Build(Node* parent, LobbyItemList* list) {
  Node* row = UiFactory::Box(parent, "LobbyItems");
  auto* self = row->AddComponent<LobbyItemButtons>();
  self->list = list;
  for (size_t i = 0; i < self->slots.size(); ++i) {
    Slot& slot = self->slots[i];
    slot.type = kTypes[i];
    Node* cell = UiFactory::Box(row, "Cell" + slot.type);
    UiRect* r = RectOf(cell);
    // Each cell spans a third of the row: cell 1 runs from 1/3 to 2/3 of the width. The negative
    // width below trims it by one gap, which keeps neighbours apart.
    r->anchorMin = {static_cast<float>(i) / 3.0f, 0};
    r->anchorMax = {static_cast<float>(i + 1) / 3.0f, 1};
    r->size = {-UiStyle::kGap, 0};
    slot.button = ScreenLook::Button(cell, "Button", "", "Blue");
    slot.button->rect()->Fill(0, 0, 0, 0);
    Node* face = slot.button->node()->Find("Body/Face");
    slot.thumbnail = ScreenLook::Icon(face, "Thumbnail", "racket");
    RectOf(slot.thumbnail->node())->Place(UiAnchor::Left, {10, 4}, {100, 100});
    slot.overlay = ScreenLook::Icon(slot.thumbnail->node(), "Overlay", "figureHair");
    slot.overlay->node()->SetActive(false);
    slot.title = ScreenLook::LabelOf(slot.button);
    RectOf(slot.title->node())->Fill(112, 50, 10, 6);
    slot.title->maxSize = UiStyle::kSmall;
    slot.title->wrap = false;
    if (Text* t = slot.title->node()->GetComponent<Text>())
      t->richText = false;  // a line-up's name
    slot.line =
        ScreenLook::Label(face, "Line", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kYellow);
    RectOf(slot.line->node())->Fill(112, 8, 10, 56);
    slot.line->wrap = false;
    const std::string type = slot.type;
    self->connections_.push_back(slot.button->clicked.Connect([self, type] {
      CollectionLook::Click();
      // The manager hears of the press before the list opens; without a manager the list is still
      // asked to open.
      if (CollectionManager* c = CollectionManager::instance) c->PressLobbyItemChangingButton(type);
      if (self->list) self->list->Open(type);
    }));
  }
  // The signals are connected only if the manager exists by now. If it appears later, the row
  // relies on the redraw once a second.
  if (CollectionManager* c = CollectionManager::instance) {
    self->connections_.push_back(c->lobbyButtonsChanged.Connect([self, c] {
      // Only a mark, so several signals before the next Update cost one redraw.
      self->dirty_ = true;
      self->node()->SetActive(c->lobbyItemChangingShown);
    }));
    self->connections_.push_back(c->collectionChanged.Connect([self] { self->dirty_ = true; }));
  }
  return self;
}

void LobbyItemButtons::Redraw() {
  dirty_ = false;
  CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  for (Slot& slot : slots) {
    const int selected = c->GetSelectedItemIndex(slot.type);
    const std::string thumbnail = c->GetItemInfo(slot.type, selected, "Thumbnail").ToText();
    slot.thumbnail->node()->SetActive(!thumbnail.empty());
    if (Sprite* s = slot.thumbnail->sprite()) s->picture = thumbnail;
    // A skin's head shows with its hair or hat, as the figure wears them.
    std::string top;
    if (slot.type == "Skin") {
      const CourtCatalogue& court = CourtCatalogue::Shared();
      // A hat takes precedence: hair is looked up only for a skin without a hat sprite, and with
      // neither the overlay is hidden.
      top = court.SkinSprite(selected, "Hat");
      if (top.empty()) top = court.SkinSprite(selected, "Hair");
    }
    slot.overlay->node()->SetActive(!top.empty());
    if (Sprite* s = slot.overlay->sprite()) s->picture = top;
    const std::string name = c->GetItemInfo(slot.type, selected, "Name").ToText();
    if (slot.type == "Skin") {
      const LineupManager* lineups = LineupManager::instance;
      // The skin button carries the line-up's name, and falls back to the skin's own name when
      // there is no line-up manager.
      slot.title->SetText(lineups ? lineups->ReadLineup("Name", CollectionLook::CurrentLineup())
                                  : name);
      slot.line->SetText("Skin");
    } else if (slot.type == "Ball") {
      slot.title->SetText(name);
      slot.line->SetText(c->GetBallVisualAmount(selected));
    } else {
      slot.title->SetText(name);
      slot.line->SetText("Special");
    }
  }
}

void LobbyItemButtons::Update() {
  // The line-up's name and the grips left change without a signal now and then: redraw on
  // every signal and once a second.
  refresh_ += deltaTime();
  // A redraw on a signal restarts the second too: with a signal at 0.6 s, the next timed redraw is
  // due at about 1.6 s, not at 1.0 s.
  if (dirty_ || refresh_ >= 1.0f) {
    refresh_ = 0.0f;
    Redraw();
  }
}
