/*
 * Fits a stored string into the node's rectangle and writes the lines and size into the Text
 * beside it. SetText only stores; OnLayout refits when the string, box, size limits or wrapping
 * differ from the last fit.
 */
#include "platform/engine/ui/UiLabel.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/TextFit.h"
#include "platform/engine/ui/UiRect.h"

void UiLabel::SetText(std::string value) {
  text_ = std::move(value);
}

void UiLabel::OnLayout(const UiRect& rect) {
  Text* t = node()->GetComponent<Text>();
  if (!t) return;
  Vec2 box = rect.laidOutSize();
  if (text_ != fittedFor_ || box != fittedBox_ || maxSize != fittedMax_ || minSize != fittedMin_ ||
      wrap != fittedWrap_) {
    TextFit::Request request;
    request.text = text_;
    request.box = box;
    request.maxSize = maxSize;
    request.minSize = minSize;
    request.wrap = wrap;
    request.richText = t->richText;
    request.font = t->font;
    request.bold = t->bold;
    TextFit::Result fit = TextFit::Fit(request, world()->textMeasure());
    t->text = fit.Joined();
    t->size = fit.size;
    t->maxWidth = 0.0f;
    fittedFor_ = text_;
    fittedBox_ = box;
    fittedMax_ = maxSize;
    fittedMin_ = minSize;
    fittedWrap_ = wrap;
    fittedSize_ = fit.size;
    lineCount_ = static_cast<int>(fit.lines.size());
    fits_ = fit.fits;
  }
  // Runs even when the fit is reused, since alignment and the rectangle's pivot are not part of
  // the check above.
  t->align = align;
  // Each line counts as one font size: 3 lines at 40 make 120, so top alignment centres the block
  // 60 below the edge.
  float block = fittedSize_ * static_cast<float>(lineCount_);
  Vec2 lo = rect.min(), hi = rect.max();
  float x = align == Text::Align::Left    ? lo.x
            : align == Text::Align::Right ? hi.x
                                          : (lo.x + hi.x) * 0.5f;
  float y = valign == VAlign::Top      ? hi.y - block * 0.5f
            : valign == VAlign::Bottom ? lo.y + block * 0.5f
                                       : (lo.y + hi.y) * 0.5f;
  t->offset = {x, y};
}
