#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Signal.h"

class Node;
class UiPopup;

// The screens a player went through and the pop-ups open over them. Back (Escape, the phone's
// back button) closes the top pop-up, else asks the current screen (its own back handler, such
// as cancelling a search), else goes one screen back; with nothing left it announces
// backAtRoot (the menu asks to quit). Only the top screen is shown.
class UiNavigator {
 public:
  // A screen's answer to Back: true when it handled it itself.
  using BackHandler = std::function<bool()>;

  // Shows a screen over the current one, which is hidden.
  void PushScreen(Node* screen, BackHandler onBack = {});
  // Hides the current screen and shows the one under it; false when there is none under it.
  bool PopScreen();
  // Replaces the whole stack with one screen (the menu after a match).
  void ResetTo(Node* screen, BackHandler onBack = {});
  // The screen on top, or nullptr.
  Node* currentScreen() const;
  size_t screenCount() const { return screens_.size(); }

  // The pop-up on top, or nullptr.
  UiPopup* topPopup() const { return popups_.empty() ? nullptr : popups_.back(); }
  size_t popupCount() const { return popups_.size(); }
  // Goes back one step as the back button does; false when there was nothing to go back from.
  bool Back();

  // Called by a pop-up as it opens and closes.
  void PopupOpened(UiPopup* popup);
  void PopupClosed(UiPopup* popup);

  Signal<> backAtRoot;        // Back with no pop-up and a single screen
  Signal<Node*> screenShown;  // a screen came on top

 private:
  struct Entry {
    Node* screen;
    BackHandler onBack;
  };
  std::vector<Entry> screens_;
  std::vector<UiPopup*> popups_;
};
