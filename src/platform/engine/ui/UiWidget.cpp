/*
 * Finds and caches the canvas a widget lies on, and tells that canvas to forget the widget when it
 * is disabled.
 */
#include "platform/engine/ui/UiWidget.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"

UiCanvas* UiWidget::canvas() const {
  // A null result is looked up again on the next call.
  if (!canvas_) canvas_ = UiCanvas::Of(node());
  return canvas_;
}

UiRect* UiWidget::rect() const {
  return RectOf(node());
}

Vec2 UiWidget::Size() const {
  UiRect* r = rect();
  return r ? r->laidOutSize() : Vec2{};
}

void UiWidget::OnEnable() {
  // Looked up afresh, since the node may have moved while disabled.
  canvas_ = UiCanvas::Of(node());
}

void UiWidget::OnDisable() {
  if (UiCanvas* c = canvas()) c->Forget(this);
}
