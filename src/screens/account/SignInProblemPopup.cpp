/*
 * Lays out the pop-up for a kept sign-in that cannot be used and passes each of its three choices
 * on to a callback. It decides nothing itself: the owner sets the callbacks and fills in the text
 * and the problem, which start empty.
 */
#include "screens/account/SignInProblemPopup.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

SignInProblemPopup* SignInProblemPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "SignInProblem", {920, 1320}, "Your sign-in");
  // Back must not dismiss it, because the player has to choose what happens to the kept sign-in.
  popup->closeOnBack = false;
  auto* self = popup->node()->AddComponent<SignInProblemPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Icon", "iconInfo")->node())
      ->Place(UiAnchor::Top, {0, 0}, {120, 120});
  self->text =
      ScreenLook::Label(body, "Text", "", UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 300, -240, 0);
  self->problem =
      ScreenLook::Label(body, "Problem", "", UiStyle::kSmall, Text::Font::Body, UiStyle::kRed);
  RectOf(self->problem->node())->FillWidth(1, 60, -430, 0);
  self->tryAgain = ScreenLook::Button(body, "TryAgain", "Try again", "Green");
  // The three buttons are 140 high and stacked 160 apart from the bottom, which leaves 20 between
  // them.
  self->tryAgain->rect()->Place(UiAnchor::Bottom, {0, 320}, {600, 140});
  self->offline = ScreenLook::Button(body, "Offline", "Play offline", "Blue");
  self->offline->rect()->Place(UiAnchor::Bottom, {0, 160}, {600, 140});
  self->newGuest = ScreenLook::Button(body, "NewGuest", "New guest", "Red");
  self->newGuest->rect()->Place(UiAnchor::Bottom, {0, 0}, {600, 140});
  // The callback is looked up at the click, so it may be set after Build. Unset, the click does
  // nothing, and the pop-up isn't closed here either way.
  self->tried_ = self->tryAgain->clicked.Connect([self] {
    if (self->onTryAgain) self->onTryAgain();
  });
  self->guest_ = self->newGuest->clicked.Connect([self] {
    if (self->onNewGuest) self->onNewGuest();
  });
  self->offline_ = self->offline->clicked.Connect([self] {
    if (self->onOffline) self->onOffline();
  });
  return self;
}
