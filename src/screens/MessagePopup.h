#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// A small pop-up with a picture, a title, a line of text and one or two buttons (leaving the
// game). The first button does its action (closing by default); the second, when there is one,
// closes the pop-up.
class MessagePopup : public Behaviour {
 public:
  // Builds the pop-up, hidden; an empty cancel label leaves out the second button. The first
  // button is green, or red for something that cannot be taken back.
  static MessagePopup* Build(UiCanvas& canvas, std::string name, std::string icon,
                             std::string title, std::string text, std::string confirmLabel,
                             std::string cancelLabel = {}, bool danger = false);

  UiPopup* popup = nullptr;
  UiLabel* text = nullptr;
  UiButton* confirm = nullptr;
  UiButton* cancel = nullptr;
  // What the first button does; the pop-up closes when there is nothing.
  std::function<void()> onConfirm;

  // Shows and hides the pop-up.
  void Open();
  void Close();
  bool isOpen() const;

 private:
  void Confirm();
  Connection confirmed_;
  Connection cancelled_;
};
