#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class ProfileReader;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;
class UiTextField;

// The feedback form: a short text sent to the game's makers; an empty, too short or too long
// text is refused with its reason and nothing is sent.
class FeedbackPopup : public Behaviour {
 public:
  static FeedbackPopup* Build(UiCanvas& canvas, ProfileReader& reader);

  UiPopup* popup = nullptr;
  UiTextField* field = nullptr;
  UiLabel* problem = nullptr;
  UiButton* send = nullptr;
  UiButton* cancel = nullptr;

  // Shows the form with an empty field.
  void Open();
  // The send button.
  void Send();

 private:
  ProfileReader* reader_ = nullptr;
  Connection sent_, cancelled_;
};
