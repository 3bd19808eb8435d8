/*
 * Moves a line-up's name between a text field and the line-up manager. Opening starts the rename
 * in the manager and fills the field from its inputText; confirming copies the field back and asks
 * the manager to accept it. The manager's actionScreenOpen then decides whether the popup closes,
 * and the popup's closed signal ends the rename in the manager as well.
 */
#include "screens/collection/LineupRenamePopup.h"

#include "economy/LineupManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"

LineupRenamePopup* LineupRenamePopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "LineupRename", {900, 640}, "Rename Lineup");
  auto* self = canvas.node()->AddComponent<LineupRenamePopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  self->field = UiFactory::TextField(body, "Name", "Line-up name");
  RectOf(self->field->node())->FillWidth(1, 140, -40);
  self->field->maxLength = UtilitiesManager::kMaxNameLength;
  self->cancel = ScreenLook::Button(body, "Cancel", "Cancel", "Blue");
  self->cancel->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
  self->save = ScreenLook::Button(body, "Save", "Save", "Green");
  self->save->rect()->Place(UiAnchor::BottomRight, {}, {360, 160});
  self->saveClicked_ = self->save->clicked.Connect([self] { self->Confirm(); });
  // The submitted text is ignored, since Confirm reads the field itself and so serves Save and
  // Enter alike.
  self->submitted_ =
      self->field->submitted.Connect([self](const std::string&) { self->Confirm(); });
  self->cancelClicked_ = self->cancel->clicked.Connect([self] {
    CollectionLook::Click();
    self->popup->Close();
  });
  // Hung on the popup's closed signal rather than on Cancel, so a cancelled and a confirmed rename
  // both end the manager's screen and drop the keyboard focus.
  self->closed_ = popup->closed.Connect([self] {
    if (LineupManager* lineups = LineupManager::instance) lineups->CloseLineupActionScreen();
    if (UiCanvas* canvas = UiCanvas::Of(self->field->node())) canvas->SetFocus(nullptr);
  });
  popup->node()->SetActive(false);
  return self;
}

void LineupRenamePopup::Open() {
  LineupManager* lineups = LineupManager::instance;
  if (!lineups) return;
  lineups->StartRenamingLineup();
  field->SetText(lineups->inputText);
  popup->Open();
  if (UiCanvas* canvas = UiCanvas::Of(field->node()); canvas && lineups->inputFocused)
    canvas->SetFocus(field);
}

bool LineupRenamePopup::isOpen() const {
  return popup && popup->isOpen();
}

void LineupRenamePopup::Confirm() {
  LineupManager* lineups = LineupManager::instance;
  // A submit that comes while the popup is closed stops here, before it can overwrite inputText.
  if (!lineups || !isOpen()) return;
  CollectionLook::Click();
  lineups->inputText = field->text();
  lineups->ConfirmLineupName();
  if (!lineups->actionScreenOpen) {
    popup->Close();
    if (onRenamed) onRenamed();
  }
}
