/*
 * Hides one node while another is active, then shows it and switches itself off.
 */
#include "screens/CoverWait.h"

#include "platform/engine/Node.h"

void CoverWait::Start() {
  // The first check runs at once, without waiting for a frame's Update.
  Update();
}

void CoverWait::Update() {
  if (done_ || !covered_) return;
  const bool covering = cover_ && !cover_->destroyRequested() && cover_->ActiveInHierarchy();
  covered_->SetActive(!covering);
  if (!covering) {
    done_ = true;
    SetEnabled(false);
  }
}
