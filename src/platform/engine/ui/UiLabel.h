#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiLayoutListener.h"

// Keeps the node's text inside the node's rectangle: wrapped at word boundaries, as large as it
// fits from its wanted size down to its smallest, placed by its alignment. Set the string here
// (not on the Text): the Text gets the fitted lines and size.
class UiLabel : public Component, public UiLayoutListener {
 public:
  enum class VAlign { Top, Middle, Bottom };

  float maxSize = 44.0f;  // the wanted size
  float minSize = 34.0f;  // never smaller
  bool wrap = true;
  Text::Align align = Text::Align::Center;
  VAlign valign = VAlign::Middle;

  // The string shown.
  void SetText(std::string value);
  const std::string& text() const { return text_; }
  // The size the last fit chose, and its number of lines.
  float fittedSize() const { return fittedSize_; }
  int lineCount() const { return lineCount_; }
  // False when even the smallest size overflowed the box.
  bool fits() const { return fits_; }

  void OnLayout(const UiRect& rect) override;

 private:
  std::string text_;
  std::string fittedFor_;
  Vec2 fittedBox_{-1, -1};
  float fittedMax_ = -1, fittedMin_ = -1;
  bool fittedWrap_ = false;
  float fittedSize_ = 0;
  int lineCount_ = 0;
  bool fits_ = true;
};
