/*
 * Turns a tab's distance from the marker into its fade, lift and label size, and passes presses to
 * the pager.
 */
#include "platform/engine/ui/BottomBarScript.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiCanvas.h"

void BottomBarScript::PressThisTab() {
  if (pager) pager->TabPressed(pager->TabPosition(node()));
}

void BottomBarScript::OnClick(const UiPointer&) {
  PressThisTab();
}

void BottomBarScript::Update() {
  Node* ref = reference ? reference : pager ? pager->selectedTabToMove : nullptr;
  UiCanvas* c = canvas();
  if (!ref || !c) return;
  // Both places in canvas units, as the last layout put them.
  float scale = c->scale() > 0 ? c->scale() : 1.0f;
  // World distances are divided by the canvas scale because kReach is in layout units. At 75 units
  // away closeness is 0.5, giving the symbol alpha 0.85 and the label y −30.
  float dx = (node()->WorldPosition().x - ref->WorldPosition().x) / scale;
  float closeness = std::clamp(1.0f - std::fabs(dx) / kReach, 0.0f, 1.0f);
  closeness_ = closeness;
  SetUiAlpha(darkener, 0.3f * closeness);
  SetUiAlpha(highlight, 0.9f * closeness);
  if (symbol) {
    SetUiY(symbol, symbolRestY + 15.0f * closeness);
    SetUiAlpha(symbol, 0.7f + 0.3f * closeness);
  }
  if (label) {
    SetUiY(label, -20.0f - 20.0f * closeness);
    label->localScale = {closeness, closeness};
  }
}
