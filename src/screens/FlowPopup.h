#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"
#include "platform/engine/ui/UiStyle.h"

class Node;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// A pop-up that follows one of the flow's screens (the lost connection, the confirmation to leave
// a match): it opens while the flow shows that screen and closes when the flow hides it. Its
// buttons call the flow; Back closes it as its dismissing button would.
class FlowPopup : public Behaviour {
 public:
  // Builds a hidden pop-up of a size with a title, following a screen node of the flow.
  static FlowPopup* Build(UiCanvas& canvas, std::string name, Node* flowScreen, Vec2 size,
                          std::string title);

  // Adds a button to the pop-up's body, placed at its bottom; it runs onClick.
  UiButton* AddButton(std::string name, std::string label, UiButtonColor color, Vec2 offset,
                      Vec2 size, std::function<void()> onClick);

  // What Back does (what the flow's close does), and what is refreshed each frame while open.
  std::function<void()> onDismiss;
  std::function<void()> refresh;

  UiPopup* popup = nullptr;
  UiLabel* title = nullptr;
  UiLabel* text = nullptr;
  Node* flowScreen = nullptr;

  void Start() override;
  void Update() override;

 private:
  bool closingItself_ = false;
  float buttonsTop_ = 0.0f;  // the top of the highest button in the body
  Connection closed_;
  std::vector<Connection> clicks_;
};
