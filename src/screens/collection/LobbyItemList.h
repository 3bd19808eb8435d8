#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class ItemGrid;
class UiCanvas;
class UiPopup;

// The lobby's pop-up list of one item kind (skins, grips or specials), drawn as the collection's
// grids are: a press on an owned item equips it at once and closes the list, a locked one says
// how to find more.
class LobbyItemList : public Behaviour {
 public:
  // Builds the pop-up (hidden) on the canvas; its grids, one for each kind the lobby changes,
  // are made as it first opens.
  static LobbyItemList* Build(UiCanvas& canvas);

  // Opens the list of an item kind, redrawn.
  void Open(const std::string& type);
  // Closes the list.
  void Close();
  bool isOpen() const;
  // The kind shown now ("" before the first opening).
  const std::string& type() const { return type_; }
  // The grid of a kind, or nullptr (before the first opening).
  ItemGrid* GridOf(const std::string& type) const;
  // A press on an item of the list.
  void Press(const std::string& type, int index);

  UiPopup* popup = nullptr;
  std::vector<std::unique_ptr<ItemGrid>> grids;

  ~LobbyItemList() override;

 private:
  void BuildGrids();
  std::string type_;
  Connection closeClicked_;
};
