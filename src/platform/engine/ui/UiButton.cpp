/*
 * Turns pointer events into a wanted scale, which Update eases the shown scale toward and
 * ApplyScale puts on the pictures and the face.
 */
#include "platform/engine/ui/UiButton.h"

#include <algorithm>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiRect.h"

void UiButton::OnPointerDown(const UiPointer&) {
  wantedScale_ = kPressedScale;
  // Cancels a pending end of release, which would otherwise set the wanted scale back to 1 under
  // the finger.
  releaseEnds_ = -1.0;
}

void UiButton::OnPointerUp(const UiPointer&, bool) {
  wantedScale_ = kReleasedScale;
  releaseEnds_ = time() + kReleaseSeconds;
}

void UiButton::OnClick(const UiPointer&) {
  clicked.Emit();
}

void UiButton::OnEnable() {
  UiWidget::OnEnable();
  wantedScale_ = 1.0f;
  releaseEnds_ = -1.0;
}

void UiButton::Update() {
  if (releaseEnds_ >= 0.0 && time() >= releaseEnds_ - 1e-9) {
    wantedScale_ = 1.0f;
    releaseEnds_ = -1.0;
  }
  // The cap at 1 keeps a long frame from overshooting; a 0.02 s frame closes 0.3 of the gap.
  shownScale_ += (wantedScale_ - shownScale_) * std::min(kEaseRate * deltaTime(), 1.0f);
  ApplyScale();
  // A button that takes no touches is drawn faded.
  if (auto* group = node()->GetComponent<DrawGroup>()) group->alpha = interactable ? 1.0f : 0.5f;
}

void UiButton::ApplyScale() {
  Node* target = body ? body : node();
  target->localScale = {shownScale_, shownScale_};
  if (face && edgeDepth > 0) {
    float pressed = std::clamp((1.0f - shownScale_) / (1.0f - kPressedScale), 0.0f, 1.0f);
    float sink = edgeDepth * pressed;
    // The top inset gains what the bottom one loses, so the face moves down without changing
    // height.
    face->Fill(0, edgeDepth - sink, 0, sink);
  }
}
