#include "app/PlayerNotices.h"

#include "common/Log.h"
#include "game/FlowControls.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

void PlayerNotices::Update() {
  if (waiting_.empty() || time() < nextAt_) return;
  // The intro covers the screen while the game is built behind it.
  if (Node* intro = world()->uiRoot().Find("Intro"); intro && intro->activeSelf()) return;
  std::string message = std::move(waiting_.front());
  waiting_.pop_front();
  Log::Warning("Told the player: " + message);
  if (flow_) flow_->ShowPopUpMessage(message);
  shown_.push_back(std::move(message));
  nextAt_ = time() + kSpacing;
}
