/*
 * Assembles a titled pop-up and routes its button clicks back to the component that holds them.
 * Build puts the component on the pop-up's own node and stores the widgets and click connections
 * in it. A confirm click goes through Confirm, which runs onConfirm or closes, while a cancel
 * click closes directly.
 */
#include "screens/MessagePopup.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

MessagePopup* MessagePopup::Build(UiCanvas& canvas, std::string name, std::string icon,
                                  std::string title, std::string text, std::string confirmLabel,
                                  std::string cancelLabel, bool danger) {
  UiPopup* popup = ScreenLook::Popup(canvas, std::move(name), {880, 820}, std::move(title));
  auto* self = popup->node()->AddComponent<MessagePopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Icon", std::move(icon))->node())
      ->Place(UiAnchor::Top, {0, -10}, {200, 200});
  self->text = ScreenLook::Label(body, "Text", std::move(text), UiStyle::kBody, Text::Font::Body,
                                 UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 200, -230, 0);
  // An empty cancel label means one button: Confirm then sits in the middle of the bottom edge,
  // and cancel stays nullptr, so callers must check it before use.
  const bool two = !cancelLabel.empty();
  self->confirm =
      ScreenLook::Button(body, "Confirm", std::move(confirmLabel), danger ? "Red" : "Green");
  self->confirm->rect()->Place(two ? UiAnchor::BottomRight : UiAnchor::Bottom, {}, {360, 160});
  self->confirmed_ = self->confirm->clicked.Connect([self] { self->Confirm(); });
  if (two) {
    self->cancel = ScreenLook::Button(body, "Cancel", std::move(cancelLabel), "Blue");
    self->cancel->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
    self->cancelled_ = self->cancel->clicked.Connect([self] { self->Close(); });
  }
  return self;
}

void MessagePopup::Open() {
  if (popup) popup->Open();
}

void MessagePopup::Close() {
  if (popup) popup->Close();
}

bool MessagePopup::isOpen() const {
  return popup && popup->isOpen();
}

// An onConfirm handler replaces the closing rather than adding to it, so a handler that wants the
// pop-up gone has to call Close itself.
void MessagePopup::Confirm() {
  if (onConfirm) {
    onConfirm();
  } else {
    Close();
  }
}
