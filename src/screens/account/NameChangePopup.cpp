/*
 * Asks the player for a new name and hands it to the login flow, which decides whether it is
 * accepted. The confirm button and submitting the field both end in Confirm, so either way the
 * pop-up closes and onChanged runs, or it stays open with the flow's reason. Build has to come
 * first, because it sets the widgets and the flow that the other methods use unchecked.
 */
#include "screens/account/NameChangePopup.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/ScreenLook.h"
#include "screens/account/AccountLook.h"
#include "services/LoginFlow.h"

NameChangePopup* NameChangePopup::Build(UiCanvas& canvas, LoginFlow& flow) {
  UiPopup* popup = ScreenLook::Popup(canvas, "NameChange", {920, 860}, "New name");
  auto* self = popup->node()->AddComponent<NameChangePopup>();
  self->popup = popup;
  self->flow_ = &flow;
  Node* body = popup->panel->Find("Body");
  UiLabel* text = ScreenLook::Label(
      body, "Text", "A new name costs " + std::to_string(LoginFlow::kNameChangeCost) + " cash.",
      UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(text->node())->FillWidth(1, 100, -60, 0);
  self->field = AccountLook::Field(body, "Name", 200, "Your new name");
  RectOf(self->field->node())->FillWidth(1, 130, -200, 0);
  self->field->maxLength = 16;
  self->problem =
      ScreenLook::Label(body, "Problem", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kRed);
  RectOf(self->problem->node())->FillWidth(1, 90, -330, 0);
  self->confirm = ScreenLook::Button(body, "Confirm", "Change", "Green");
  self->confirm->rect()->Place(UiAnchor::BottomRight, {}, {360, 150});
  self->cancel = ScreenLook::Button(body, "Cancel", "Cancel", "Blue");
  self->cancel->rect()->Place(UiAnchor::BottomLeft, {}, {360, 150});
  self->confirmed_ = self->confirm->clicked.Connect([self] { self->Confirm(); });
  self->submitted_ =
      self->field->submitted.Connect([self](const std::string&) { self->Confirm(); });
  self->cancelled_ = self->cancel->clicked.Connect([self] { self->popup->Close(); });
  return self;
}

// The same pop-up is reused for each change, so a reason left by an earlier refusal has to be
// cleared before it shows again.
void NameChangePopup::Open() {
  field->SetText("");
  problem->SetText("");
  popup->Open();
}

void NameChangePopup::Confirm() {
  const bool changed = flow_->ConfirmNameFromChangeNameScreen(field->text());
  // The input is emptied whatever came of it.
  field->SetText("");
  // A refusal leaves the pop-up open and onChanged uncalled, so the player can type another name
  // at once.
  if (!changed) {
    problem->SetText(flow_->problem());
    return;
  }
  popup->Close();
  // The callback is optional: with none set the change still stands.
  if (onChanged) onChanged();
}
