/*
 * Shows one grid of items at a time in a lobby popup and equips the owned item that is pressed.
 * The grids are made once, on the first opening, and kept; each later opening picks one by its
 * type, redraws it and hides the others. Presses in a grid come back to Press, which asks the
 * collection manager about ownership before anything is equipped.
 */
#include "screens/collection/LobbyItemList.h"

#include "economy/CollectionManager.h"
#include "economy/NotiBalls.h"
#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "screens/collection/ItemCard.h"
#include "screens/collection/ItemGrid.h"

namespace {
constexpr const char* kTypes[] = {"Skin", "Ball", "Move"};
}  // namespace

LobbyItemList* LobbyItemList::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "LobbyItems", {960, 1500}, "Your items");
  auto* self = canvas.node()->AddComponent<LobbyItemList>();
  self->popup = popup;
  UiButton* close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  close->node()->localScale = {0.8f, 0.8f};
  self->closeClicked_ = close->clicked.Connect([self] {
    CollectionLook::Click();
    self->Close();
  });
  return self;
}

// Defined here, where ItemGrid is a complete type: the header only declares it, and the unique_ptr
// elements of grids need the full type to delete it.
LobbyItemList::~LobbyItemList() = default;

ItemGrid* LobbyItemList::GridOf(const std::string& type) const {
  for (const auto& grid : grids)
    if (grid->type() == type) return grid.get();
  return nullptr;
}

void LobbyItemList::BuildGrids() {
  if (!grids.empty()) return;
  Node* body = popup->panel->Find("Body");
  // The lists make their rows' holders as they wake: built awake (the screens may be built
  // while the canvas is still hidden, so on the first opening), then hidden again.
  popup->node()->SetActive(true);
  for (const char* type : kTypes) {
    auto grid = std::make_unique<ItemGrid>(body, type);
    grid->onPress = [this](const std::string& t, int index) { Press(t, index); };
    grid->SetShown(false);
    grids.push_back(std::move(grid));
  }
  popup->node()->SetActive(false);
}

void LobbyItemList::Open(const std::string& type) {
  // Must come before GridOf, which finds nothing while grids is empty. An unknown type then
  // returns with the popup and type_ as they were.
  BuildGrids();
  ItemGrid* shown = GridOf(type);
  if (!shown) return;
  type_ = type;
  for (const auto& grid : grids) grid->SetShown(grid.get() == shown);
  shown->Redraw();
  // Chosen from the lobby, the cards leave out their level.
  for (ItemCard* card : shown->cards) card->level->SetText("");
  shown->list->ScrollTo(0);
  popup->Open();
}

void LobbyItemList::Close() {
  popup->Close();
}

bool LobbyItemList::isOpen() const {
  return popup->isOpen();
}

void LobbyItemList::Press(const std::string& type, int index) {
  CollectionLook::Click();
  CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  // A locked item gives only the message: its notification mark is not touched, nothing is
  // equipped and the list stays open.
  if (!c->IsItemOwned(type, index)) {
    if (GameManager* game = GameManager::instance)
      game->ShowPopUpMessage("Win games to find more items!");
    return;
  }
  // The marks are optional; without a NotiBalls instance the item is still equipped.
  if (NotiBalls* marks = NotiBalls::instance) {
    marks->AddOrRemoveNotificationBalls(false, type, index);
    marks->UpdateNotificationBalls();
  }
  c->EquipItemFromLobby(type, index);
  Close();
}
