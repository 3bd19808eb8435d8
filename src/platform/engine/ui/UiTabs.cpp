/*
 * Lays out equal-width tabs from a list of labels and keeps one index as the selection, which
 * Paint() turns into colours. A click goes through TabAt() to find the index and then Select(),
 * which repaints and may emit the signal.
 */
#include "platform/engine/ui/UiTabs.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiStyle.h"

// Selects the first tab without emitting selectionChanged. An empty list leaves no tabs, and `n`
// is then not divided by.
void UiTabs::SetTabs(const std::vector<std::string>& labels) {
  for (Node* t : tabs_) t->Destroy();
  tabs_.clear();
  float n = static_cast<float>(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    Node* t = UiFactory::Box(node(), "Tab" + std::to_string(i));
    UiRect* r = RectOf(t);
    // With three labels, tab 1 spans from 1/3 to 2/3 of the row; the negative width below leaves
    // half a kGap between neighbours.
    r->anchorMin = {static_cast<float>(i) / n, 0};
    r->anchorMax = {static_cast<float>(i + 1) / n, 1};
    r->size = {-UiStyle::kGap * 0.5f, 0};
    UiFactory::AddPicture(t, "uiRound", UiStyle::kNavyDark, true);
    UiLabel* label = UiFactory::Label(t, "Label", labels[i], UiStyle::kBody, Text::Font::Display);
    RectOf(label->node())->Fill(12, 8, 12, 8);
    label->wrap = false;
    tabs_.push_back(t);
  }
  selected_ = 0;
  Paint();
}

Node* UiTabs::tab(int index) const {
  return index >= 0 && index < tabCount() ? tabs_[static_cast<size_t>(index)] : nullptr;
}

void UiTabs::Select(int index, bool notify) {
  if (index < 0 || index >= tabCount()) return;
  bool change = index != selected_;
  selected_ = index;
  Paint();
  // Emitted after the state and colours are updated, so a handler that reads selected() gets the
  // new index.
  if (change && notify) selectionChanged.Emit(index);
}

int UiTabs::TabAt(Vec2 canvasPoint) const {
  UiRect* r = rect();
  UiCanvas* c = canvas();
  if (!r || !c || tabs_.empty()) return -1;
  // Goes from canvas space through world space into the row's own space, where min() and max()
  // apply.
  Vec2 local = node()->InverseTransformPoint(c->node()->TransformPoint(canvasPoint));
  Vec2 lo = r->min(), hi = r->max();
  if (hi.x <= lo.x) return -1;
  // In a row 600 wide with three tabs, a point 450 from the left gives 2.25, so tab 2. Floor keeps
  // a point just left of the row at -1 instead of rounding it into tab 0; the exact right edge
  // gives 3 and is rejected.
  int index = static_cast<int>(std::floor((local.x - lo.x) / (hi.x - lo.x) * tabCount()));
  return index >= 0 && index < tabCount() ? index : -1;
}

void UiTabs::OnClick(const UiPointer& pointer) {
  int index = TabAt(pointer.position);
  if (index >= 0) Select(index, true);
}

void UiTabs::Paint() {
  for (int i = 0; i < tabCount(); ++i) {
    bool on = i == selected_;
    Node* t = tabs_[static_cast<size_t>(i)];
    if (auto* s = t->GetComponent<Sprite>()) s->color = on ? UiStyle::kYellow : UiStyle::kNavyDark;
    if (Node* l = t->Find("Label"))
      if (auto* text = l->GetComponent<Text>()) {
        text->color = on ? UiStyle::kTextDark : Color::White();
        text->outline = on ? Color::Clear() : UiStyle::kOutline;
      }
  }
}
