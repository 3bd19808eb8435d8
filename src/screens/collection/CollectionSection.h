#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarList;
class ChatList;
class CharacterPreview;
class HistoryList;
class ItemGrid;
class ItemScreen;
class LineupRenamePopup;
class MainMenu;
class Node;
class OfferPopup;
class UiBadge;
class UiButton;
class UiCanvas;
class UiLabel;

// The menu's collection section: at the top the figure dressed in the current line-up, the
// line-up's name with its rename button, the four line-ups to switch between, the stat totals
// and the ways to more coins and cash; below, two rows of tabs (rackets, skins, shoes,
// trainings, grips; specials, avatars, chats, match history, line-ups) with their badges for new
// items and upgrades, and the chosen tab's list. A press on an item opens the item screen. It
// draws the collection manager's state and presses its operations; the tab of the bottom bar
// shows the new items and the upgrades waiting while the player is elsewhere.
class CollectionSection : public Behaviour {
 public:
  // What the section needs from the menu.
  struct Inputs {
    UiCanvas* canvas = nullptr;
    MainMenu* menu = nullptr;
    OfferPopup* offers = nullptr;  // the coin offers, when there is no store
  };

  // Builds the section into the menu's collection page, and the item and rename screens on the
  // canvas.
  static CollectionSection* Build(Node* page, const Inputs& inputs);

  // The tabs, in their order on the screen.
  enum Tab {
    kRackets,
    kSkins,
    kShoes,
    kTrainings,
    kGrips,
    kSpecials,
    kAvatars,
    kChats,
    kHistory,
    kLineups,
    kTabCount
  };
  // Shows a tab's list.
  void ShowTab(int tab);
  int tab() const { return tab_; }
  // The item type a tab lists ("" for avatars, chats and history).
  static std::string TypeOfTab(int tab);
  // Redraws everything shown now.
  void Redraw();
  // A press on an item of a list (the item screen, or the way to find it).
  void PressItem(const std::string& type, int index);
  // The ways to more coins and cash: the store's offers (or the coin offers and the store).
  void PressMoreCoins();
  void PressMoreCash();

  Inputs inputs;
  Node* page = nullptr;
  Node* header = nullptr;
  CharacterPreview* preview = nullptr;
  UiLabel* lineupName = nullptr;
  UiButton* rename = nullptr;
  std::array<UiButton*, 4> lineupButtons{};
  std::array<UiLabel*, 4> totals{};
  std::array<Node*, 4> totalBars{};
  UiLabel* totalStats = nullptr;
  UiButton* moreCoins = nullptr;
  UiButton* moreCash = nullptr;
  struct TabButton {
    UiButton* button = nullptr;
    UiLabel* label = nullptr;
    UiBadge* news = nullptr;
    UiBadge* upgrades = nullptr;
  };
  std::array<TabButton, kTabCount> tabs;
  Node* listArea = nullptr;
  std::vector<std::unique_ptr<ItemGrid>> grids;  // by tab, nullptr where the tab has none
  std::unique_ptr<AvatarList> avatars;
  std::unique_ptr<ChatList> chats;
  std::unique_ptr<HistoryList> history;
  ItemScreen* itemScreen = nullptr;
  LineupRenamePopup* renamePopup = nullptr;

  // The grid of an item type, or nullptr.
  ItemGrid* GridOf(const std::string& type) const;

  ~CollectionSection() override;
  void Update() override;

 private:
  void DrawHeader();
  void DrawBadges();
  int tab_ = kRackets;
  bool dirty_ = true;
  bool wasShown_ = false;
  float refresh_ = 0.0f;
  std::vector<Connection> connections_;
};
