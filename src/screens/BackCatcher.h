#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiCanvas;
class UiPopup;

// Gives the back button (Escape, the phone's back button) to a screen the flow shows and hides
// by itself, outside the navigator's screen stack: while the screen is shown an empty pop-up
// that draws nothing and takes no touch waits in the navigator's pop-up stack, so Back reaches
// it before the menu under the screen does; each Back runs the screen's answer, and the catcher
// comes back as long as the screen stays shown. Real pop-ups opened over the screen still close
// first.
class BackCatcher : public Behaviour {
 public:
  // Whether the screen is shown now, and what Back does on it.
  using Shown = std::function<bool()>;
  using OnBack = std::function<void()>;

  // Builds a catcher on the canvas's pop-up layer for a screen.
  static BackCatcher* Build(UiCanvas& canvas, std::string name, Shown shown, OnBack onBack);

  // True while the catcher waits for Back.
  bool armed() const;

  void Start() override;
  void Update() override;

 private:
  void Closed();

  UiPopup* popup_ = nullptr;
  Shown shown_;
  OnBack onBack_;
  bool closingItself_ = false;
  Connection closed_;
};
