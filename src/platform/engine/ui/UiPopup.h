#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Node;
class Sprite;

// A pop-up over the screen: a dimmed back over the whole canvas and a panel that eases in over
// 0.2 s (and out over 0.15 s). The dimmed back is the pop-up's own click zone, so what lies under
// it gets no touch; a modal pop-up (the default) takes every touch while it is on top, wherever
// it lands. Open pop-ups form a stack in the canvas's navigator: Back closes the top one.
class UiPopup : public UiWidget {
 public:
  static constexpr float kOpenSeconds = 0.2f;
  static constexpr float kCloseSeconds = 0.15f;

  bool modal = true;             // takes every touch while on top
  bool closeOnBack = true;       // Back closes it
  bool closeOnBackdrop = false;  // a tap on the dimmed back closes it
  Node* panel = nullptr;         // eases in; the content lives here
  Sprite* dim = nullptr;         // the dimmed back, faded in
  float dimAlpha = 0.75f;

  Signal<> opened;
  Signal<> closed;

  // Shows the pop-up on top of the others.
  void Open();
  // Closes it (it fades out, then hides).
  void Close();
  // True from Open until Close.
  bool isOpen() const { return open_; }

  void OnClick(const UiPointer& pointer) override;
  void Update() override;

 private:
  void Apply(float share);
  void SetReacting(bool reacting);
  bool open_ = false;
  float shown_ = 0.0f;  // 0 hidden, 1 fully in
};
