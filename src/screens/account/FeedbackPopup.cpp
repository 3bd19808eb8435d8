/*
 * Builds the feedback form as a pop-up and passes its text to the ProfileReader, which judges it.
 * Send shows the reader's refusal and keeps the form open, or clears and closes it when the
 * refusal is empty. The reader is held by pointer, so it must outlive the form.
 */
#include "screens/account/FeedbackPopup.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/ScreenLook.h"
#include "screens/account/AccountLook.h"
#include "services/ProfileReader.h"

FeedbackPopup* FeedbackPopup::Build(UiCanvas& canvas, ProfileReader& reader) {
  UiPopup* popup = ScreenLook::Popup(canvas, "Feedback", {920, 860}, "Feedback");
  auto* self = popup->node()->AddComponent<FeedbackPopup>();
  self->popup = popup;
  self->reader_ = &reader;
  Node* body = popup->panel->Find("Body");
  UiLabel* text = ScreenLook::Label(body, "Text", "Tell us what you think of the game.",
                                    UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(text->node())->FillWidth(1, 100, -60, 0);
  self->field = AccountLook::Field(body, "Message", 200, "Your message");
  // Replaces the side margin of 70 that AccountLook::Field sets, so the entry fills the body's
  // whole width. It ends at 200 + 130 = 330, exactly where the problem line begins.
  RectOf(self->field->node())->FillWidth(1, 130, -200, 0);
  // Room past the longest message, so a too long one is told rather than cut.
  self->field->maxLength = ProfileReader::kFeedbackLongest + 40;
  self->problem =
      ScreenLook::Label(body, "Problem", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kRed);
  RectOf(self->problem->node())->FillWidth(1, 90, -330, 0);
  self->send = ScreenLook::Button(body, "Send", "Send", "Green");
  self->send->rect()->Place(UiAnchor::BottomRight, {}, {360, 150});
  self->cancel = ScreenLook::Button(body, "Cancel", "Cancel", "Blue");
  self->cancel->rect()->Place(UiAnchor::BottomLeft, {}, {360, 150});
  self->sent_ = self->send->clicked.Connect([self] { self->Send(); });
  self->cancelled_ = self->cancel->clicked.Connect([self] { self->popup->Close(); });
  return self;
}

// Clears what an earlier visit left, since cancelling closes the form without touching its text.
void FeedbackPopup::Open() {
  field->SetText("");
  problem->SetText("");
  popup->Open();
}

void FeedbackPopup::Send() {
  const std::string refusal = reader_->SendFeedback(field->text());
  // Set before the test, so a success also wipes the previous refusal. After a refusal the typed
  // text stays in the field to be corrected.
  problem->SetText(refusal);
  if (!refusal.empty()) return;
  field->SetText("");
  popup->Close();
}
