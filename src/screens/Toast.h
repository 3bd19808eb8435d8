#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class Text;
class UiCanvas;
class UiLabel;

// The short message over every screen (the flow controller's pop-up message: "Servers are full!",
// why PLAY was refused): a pill under the top bar with an icon and the message, easing in. The
// flow controller shows it, writes its message and hides it again after a while; the pill is
// laid out as the controller expects its pop-up, a panel first that holds an icon and then the
// message's text. It takes no touches.
class Toast : public Behaviour {
 public:
  static constexpr float kEaseSeconds = 0.2f;

  // Builds the toast, hidden, on the canvas's pop-up layer above every pop-up.
  static Toast* Build(UiCanvas& canvas);

  Text* message = nullptr;   // where the flow controller writes (not drawn itself)
  UiLabel* label = nullptr;  // the message as drawn
  UiCanvas* canvas = nullptr;

  // The message shown now.
  const std::string& shownText() const { return shown_; }

  void OnEnable() override;
  void Update() override;

 private:
  std::string shown_;
  float age_ = 0.0f;
};
