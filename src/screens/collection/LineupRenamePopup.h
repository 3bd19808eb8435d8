#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiPopup;
class UiTextField;

// The rename screen of the current line-up: its name in a text field, Save and Cancel. The
// line-up manager checks the name as a player's name is checked: a refused one leaves the
// screen open with its message.
class LineupRenamePopup : public Behaviour {
 public:
  static LineupRenamePopup* Build(UiCanvas& canvas);

  // Opens it with the current line-up's name.
  void Open();
  bool isOpen() const;
  // Takes the typed name (Save, or Enter in the field).
  void Confirm();

  UiPopup* popup = nullptr;
  UiTextField* field = nullptr;
  UiButton* save = nullptr;
  UiButton* cancel = nullptr;
  std::function<void()> onRenamed;

 private:
  Connection saveClicked_, cancelClicked_, submitted_, closed_;
};
