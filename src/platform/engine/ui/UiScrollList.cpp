/*
 * Keeps one scroll offset for a column of rows: a drag sets it, Update() lets it glide or spring
 * back after release, and OnLayout() applies it by shifting the content node. OnLayout() also
 * measures the rows and the window, so the ends used by drags, glides and ScrollTo() are those of
 * the last layout. Awake() creates the content node and must run before AddRow() or a layout.
 */
#include "platform/engine/ui/UiScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiRect.h"

namespace {
// How far a list stretched past its end by `over` units is drawn: less and less per unit.
float Rubber(float over, float view) {
  // A window without height would divide by zero. Otherwise the result nears `view` without
  // reaching it: with a view of 800, 400 units past the end are drawn as about 173.
  if (view <= 0) return 0;
  return (1.0f - 1.0f / (over * 0.55f / view + 1.0f)) * view;
}

// Eases a value toward a target over about `smoothTime` seconds without overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // True once the step has reached or passed the target from either side; landing on it and
  // dropping the speed prevents a swing back.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}
}  // namespace

void UiScrollList::Awake() {
  content_ = node()->CreateChild("Content");
  UiRect* r = content_->AddComponent<UiRect>();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  if (!node()->GetComponent<DrawGroup>()) node()->AddComponent<DrawGroup>()->clip = true;
}

Node* UiScrollList::AddRow(std::string name, float height) {
  Node* row = content_->CreateChild(std::move(name));
  UiRect* r = row->AddComponent<UiRect>();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  // The anchors span the content's width, so a negative width narrows the row: a sideInset of 10
  // takes 20 units off.
  r->size = {-2 * sideInset, height};
  return row;
}

float UiScrollList::maxOffset() const {
  return std::max(0.0f, contentHeight_ - viewHeight_);
}

void UiScrollList::ScrollTo(float offset) {
  // Before the first layout both heights are zero, so any offset is clamped to 0.
  offset_ = std::clamp(offset, 0.0f, maxOffset());
  velocity_ = springVelocity_ = 0.0f;
  previousOffset_ = offset_;
}

bool UiScrollList::AcceptsDrag(Vec2 movement) const {
  return std::fabs(movement.y) >= std::fabs(movement.x);
}

void UiScrollList::OnDragBegin(const UiPointer& pointer) {
  dragging_ = true;
  velocity_ = springVelocity_ = 0.0f;
  dragStartOffset_ = offset_;
  dragStartY_ = pointer.position.y;
  previousOffset_ = offset_;
}

void UiScrollList::OnDrag(const UiPointer& pointer) {
  // A finger moving up pulls the rows up: the offset grows.
  float raw = dragStartOffset_ + (pointer.position.y - dragStartY_);
  float top = maxOffset();
  if (raw < 0) {
    offset_ = -Rubber(-raw, viewHeight_);
  } else if (raw > top) {
    // Only the part beyond the end is softened, so the offset does not jump where the finger
    // crosses it.
    offset_ = top + Rubber(raw - top, viewHeight_);
  } else {
    offset_ = raw;
  }
}

void UiScrollList::OnDragEnd(const UiPointer&) {
  dragging_ = false;
}

void UiScrollList::Update() {
  float dt = deltaTime();
  if (dt <= 0) return;
  if (dragging_) {
    // The glide's speed follows the finger's, smoothed over a few frames.
    float now = (offset_ - previousOffset_) / dt;
    // At 60 frames a second each frame closes a sixth of the gap; the cap stops a frame longer
    // than 0.1 s from overshooting the finger's speed.
    velocity_ += (now - velocity_) * std::min(dt * 10.0f, 1.0f);
  } else {
    float top = maxOffset();
    float bound = std::clamp(offset_, 0.0f, top);
    if (offset_ != bound) {
      // Stretched past an end: spring back, carrying the glide into the spring.
      if (velocity_ != 0.0f) {
        // Handed over once and then cleared, so later frames continue with the spring's own speed.
        springVelocity_ = velocity_;
        velocity_ = 0.0f;
      }
      offset_ = SmoothDamp(offset_, bound, springVelocity_, elasticity, dt);
      if (std::fabs(offset_ - bound) < 0.5f) {
        offset_ = bound;
        springVelocity_ = 0.0f;
      }
    } else if (velocity_ != 0.0f) {
      offset_ += velocity_ * dt;
      // Raising the rate to dt makes the slowing independent of frame rate: at 0.135, a speed of
      // 1000 falls to about 367 after half a second.
      velocity_ *= std::pow(decelerationRate, dt);
      if (std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    }
  }
  previousOffset_ = offset_;
}

void UiScrollList::OnLayout(const UiRect& rect) {
  Vec2 view = rect.laidOutSize();
  viewHeight_ = view.y;
  if (auto* group = node()->GetComponent<DrawGroup>()) {
    group->clipSize = view;
    group->clipPivot = rect.pivot;
  }
  // Stack the rows from the top and switch off those out of the window.
  float y = paddingTop;
  float lo = offset_ - cullMargin, hi = offset_ + viewHeight_ + cullMargin;
  int shown = 0;
  const auto& rows = content_->children();
  for (size_t i = 0; i < rows.size(); ++i) {
    Node* row = rows[i].get();
    UiRect* r = RectOf(row);
    float h = r ? r->size.y : 0.0f;
    if (r) r->position = {0, -y};
    // Touching the window's edge counts as visible. Hidden rows still add their height below, so
    // switching them off moves nothing.
    bool visible = y + h >= lo && y <= hi;
    if (row->activeSelf() != visible) row->SetActive(visible);
    if (visible) ++shown;
    y += h + (i + 1 < rows.size() ? spacing : 0.0f);
  }
  contentHeight_ = y + paddingBottom;
  visibleRows_ = shown;
  if (UiRect* c = RectOf(content_)) {
    c->size.y = contentHeight_;
    c->position = {0, offset_};
  }
}
