/*
 * Update opens an empty pop-up while the screen is shown and closes it otherwise. A close that
 * Update didn't cause counts as Back and runs onBack_; if the screen is still shown, the next
 * Update opens the pop-up again.
 */
#include "screens/BackCatcher.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiPopup.h"

BackCatcher* BackCatcher::Build(UiCanvas& canvas, std::string name, Shown shown, OnBack onBack) {
  Node* n = UiFactory::Box(canvas.popups(), std::move(name));
  auto* popup = n->AddComponent<UiPopup>();
  popup->modal = false;
  popup->blocksTouches = false;
  n->SetActive(false);
  // The behaviour lives beside the pop-up's node, which is hidden while the catcher waits.
  auto* catcher = UiFactory::Box(canvas.popups(), n->name() + "Watch")->AddComponent<BackCatcher>();
  catcher->popup_ = popup;
  catcher->shown_ = std::move(shown);
  catcher->onBack_ = std::move(onBack);
  return catcher;
}

bool BackCatcher::armed() const {
  return popup_ && popup_->isOpen();
}

void BackCatcher::Start() {
  // Build must have set popup_ by now, as it is used without a null test.
  closed_ = popup_->closed.Connect([this] { Closed(); });
}

void BackCatcher::Update() {
  const bool shown = shown_ && shown_();
  if (shown && !popup_->isOpen()) {
    popup_->Open();
  } else if (!shown && popup_->isOpen()) {
    // Tells Closed, when signalled from within Close(), that the screen went away by itself, so
    // its Back answer must not run.
    closingItself_ = true;
    popup_->Close();
    closingItself_ = false;
  }
}

void BackCatcher::Closed() {
  if (closingItself_) return;
  if (onBack_) onBack_();
}
