#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class LoginFlow;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;
class UiTextField;

// The name change: a new name for 5 cash, checked as a new player's nickname; a refused name,
// the same name or too little cash is said on the pop-up and nothing is paid.
class NameChangePopup : public Behaviour {
 public:
  static NameChangePopup* Build(UiCanvas& canvas, LoginFlow& flow);

  UiPopup* popup = nullptr;
  UiTextField* field = nullptr;
  UiLabel* problem = nullptr;
  UiButton* confirm = nullptr;
  UiButton* cancel = nullptr;
  // After a name was changed (the profile redraws).
  std::function<void()> onChanged;

  // Shows the pop-up with an empty field.
  void Open();
  // The confirm button.
  void Confirm();

 private:
  LoginFlow* flow_ = nullptr;
  Connection confirmed_, cancelled_, submitted_;
};
