#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Sprite;
class UiRect;

// An on/off switch: a click flips it and announces the new state; the knob slides across its
// track in 0.12 s and the track turns from grey to green.
class UiToggle : public UiWidget {
 public:
  static constexpr float kSlideSeconds = 0.12f;

  UiRect* knob = nullptr;   // slides from the track's left end (off) to its right (on)
  Sprite* track = nullptr;  // tinted by the state
  float knobInset = 8.0f;   // units between the knob and the track's ends

  Signal<bool> changed;

  bool isOn() const { return on_; }
  // Sets the state; a set that changes it announces it when notify is true.
  void SetOn(bool on, bool notify = false, bool animate = true);
  // How far the knob is toward on, 0..1.
  float knobShare() const { return share_; }

  void OnClick(const UiPointer& pointer) override;
  void Update() override;

 private:
  void Apply();
  bool on_ = false;
  float share_ = 0.0f;
};
