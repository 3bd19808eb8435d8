/*
 * Lays out a full-screen notice and keeps it in step with the cloud manager's
 * newVersionScreenShown flag. Build creates the widgets once; after that Update alone opens and
 * closes the pop-up by comparing the flag with what is on screen. The update button only reports
 * the click to the cloud manager.
 */
#include "screens/NewVersionScreen.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "services/CloudManager.h"

NewVersionScreen* NewVersionScreen::Build(UiCanvas& canvas) {
  UiPopup* popup = UiFactory::Popup(canvas, "NewVersion", {1080, 1920}, "");
  popup->closeOnBack = false;
  popup->dimAlpha = 1.0f;
  popup->dim->color = UiStyle::kNavyDark.WithAlpha(0.0f);
  // It follows the cloud manager while the screen is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<NewVersionScreen>();
  self->popup = popup;
  Node* panel = popup->panel;
  RectOf(panel)->Fill();
  // The stretched panel gives up its own picture and title; the card built below carries the
  // visible frame and heading instead.
  panel->GetComponent<Sprite>()->picture.clear();
  if (Node* old = panel->Find("Title")) old->SetActive(false);
  Node* body = panel->Find("Body");
  RectOf(body)->Fill();
  RectOf(ScreenLook::Icon(body, "Logo", "logoTabletide", 1000.0f / 560.0f)->node())
      ->Place(UiAnchor::Center, {0, 520}, {760, 426});
  Node* card = ScreenLook::Panel(body, "Card", "panelPopup")->node();
  RectOf(card)->Place(UiAnchor::Center, {0, -180}, {900, 760});
  RectOf(ScreenLook::Icon(card, "Icon", "iconStar")->node())
      ->Place(UiAnchor::Top, {0, -50}, {170, 170});
  UiLabel* heading = ScreenLook::Label(card, "Heading", "A new version is out!", UiStyle::kHeading,
                                       Text::Font::Display, UiStyle::kTextDark);
  RectOf(heading->node())->FillWidth(1, 100, -240, 48);
  heading->wrap = false;
  UiLabel* text =
      ScreenLook::Label(card, "Text", "Update the game to keep playing matches with everyone.",
                        UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(text->node())->FillWidth(1, 150, -350, 60);
  self->update = ScreenLook::Button(card, "Update", "Update", "Green");
  self->update->rect()->Place(UiAnchor::Bottom, {0, 60}, {480, 170});
  // The manager is looked up at the click, not captured, so a press without one does nothing.
  self->updateClicked_ = self->update->clicked.Connect([] {
    if (CloudManager* cloud = CloudManager::instance) cloud->NewUpdateAvailableClick();
  });
  return self;
}

bool NewVersionScreen::isOpen() const {
  return popup && popup->isOpen();
}

// Comparing with isOpen makes Open and Close run only on a change, not on every call. Without a
// cloud manager the flag counts as false and an open screen closes. popup must already be set, as
// Build does.
void NewVersionScreen::Update() {
  CloudManager* cloud = CloudManager::instance;
  const bool stop = cloud && cloud->newVersionScreenShown;
  if (stop && !popup->isOpen()) popup->Open();
  if (!stop && popup->isOpen()) popup->Close();
}
