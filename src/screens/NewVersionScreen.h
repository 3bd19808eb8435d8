#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiPopup;

// The screen that stops play when the remote settings name a newer version of the game than
// this one: the logo, what happened and the update button (which opens the game's store page).
// It covers everything and takes every touch for as long as the cloud manager says so; Back does
// not close it.
class NewVersionScreen : public Behaviour {
 public:
  static NewVersionScreen* Build(UiCanvas& canvas);

  bool isOpen() const;

  UiPopup* popup = nullptr;
  UiButton* update = nullptr;

  void Update() override;

 private:
  Connection updateClicked_;
};
