#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The modal pop-up about a sign-in kept from an earlier run that cannot be used (it could not be
// read, or the server refused it): the old progress is still on the server, so nothing is made
// over it until the player says. Try again reads it again, New guest starts over, Play offline
// plays the bot without saving and asks again at the next start.
class SignInProblemPopup : public Behaviour {
 public:
  static SignInProblemPopup* Build(UiCanvas& canvas);

  UiPopup* popup = nullptr;
  UiLabel* text = nullptr;
  UiLabel* problem = nullptr;
  UiButton* tryAgain = nullptr;
  UiButton* newGuest = nullptr;
  UiButton* offline = nullptr;
  std::function<void()> onTryAgain, onNewGuest, onOffline;

 private:
  Connection tried_, guest_, offline_;
};
