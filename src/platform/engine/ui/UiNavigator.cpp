/*
 * Holds screens and open pop-ups as two stacks of plain pointers, which it never deletes.
 * screenShown is emitted after the stack and the nodes are updated, so a listener can rely on
 * currentScreen().
 */
#include "platform/engine/ui/UiNavigator.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiPopup.h"

void UiNavigator::PushScreen(Node* screen, BackHandler onBack) {
  if (!screen) return;
  if (Node* top = currentScreen(); top && top != screen) top->SetActive(false);
  screens_.push_back({screen, std::move(onBack)});
  screen->SetActive(true);
  screenShown.Emit(screen);
}

bool UiNavigator::PopScreen() {
  if (screens_.size() < 2) return false;
  Node* leaving = screens_.back().screen;
  screens_.pop_back();
  Node* top = currentScreen();
  // The same node may sit in two neighbouring entries; then it stays on rather than going off and
  // on again.
  if (leaving != top) leaving->SetActive(false);
  top->SetActive(true);
  screenShown.Emit(top);
  return true;
}

void UiNavigator::ResetTo(Node* screen, BackHandler onBack) {
  for (const Entry& e : screens_)
    if (e.screen != screen) e.screen->SetActive(false);
  screens_.clear();
  PushScreen(screen, std::move(onBack));
}

Node* UiNavigator::currentScreen() const {
  return screens_.empty() ? nullptr : screens_.back().screen;
}

bool UiNavigator::Back() {
  if (UiPopup* popup = topPopup()) {
    if (popup->closeOnBack) popup->Close();
    return true;  // a pop-up that will not close still takes the back button
  }
  if (!screens_.empty() && screens_.back().onBack) {
    // A copy, because changing screens_ during the call could destroy the stored function while it
    // runs.
    BackHandler handler = screens_.back().onBack;  // it may push or pop screens
    if (handler()) return true;
  }
  if (PopScreen()) return true;
  backAtRoot.Emit();
  return false;
}

void UiNavigator::PopupOpened(UiPopup* popup) {
  // Erasing first keeps one entry per pop-up and moves a repeated one to the top.
  std::erase(popups_, popup);
  popups_.push_back(popup);
}

void UiNavigator::PopupClosed(UiPopup* popup) {
  std::erase(popups_, popup);
}
