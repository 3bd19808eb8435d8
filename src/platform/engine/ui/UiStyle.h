#pragma once

#include "platform/engine/Color.h"

// The three colours of the one button shape.
enum class UiButtonColor { Confirm, Neutral, Danger };

// The interface's one look: the court's palette, the text sizes, the panels' corners and the
// touch targets, in reference units.
struct UiStyle {
  // Colours.
  static constexpr Color kNavy = Color::FromBytes(0x2b, 0x35, 0x66);
  static constexpr Color kNavyDark = Color::FromBytes(0x1b, 0x22, 0x45);
  static constexpr Color kBlue = Color::FromBytes(0x2e, 0x8b, 0xd6);
  static constexpr Color kBlueLight = Color::FromBytes(0x3b, 0x98, 0xe0);
  static constexpr Color kYellow = Color::FromBytes(0xff, 0xd2, 0x3f);
  static constexpr Color kGreen = Color::FromBytes(0x1b, 0xb8, 0x79);
  static constexpr Color kRed = Color::FromBytes(0xe6, 0x39, 0x46);
  static constexpr Color kPale = Color::FromBytes(0xbd, 0xf0, 0xff);
  static constexpr Color kTextDark = Color::FromBytes(0x1b, 0x22, 0x45);
  static constexpr Color kOutline = Color::FromBytes(0x14, 0x1a, 0x38);
  static constexpr Color kDim = Color::FromBytes(0x08, 0x0c, 0x20, 0xa8);

  // Text sizes; nothing is drawn smaller than kSmall.
  static constexpr float kTitle = 96.0f;
  static constexpr float kHeading = 64.0f;
  static constexpr float kButton = 56.0f;
  static constexpr float kBody = 44.0f;
  static constexpr float kSmall = 34.0f;

  // Shapes and spacing.
  static constexpr float kCornerRadius = 28.0f;
  static constexpr float kTouchTarget = 120.0f;
  static constexpr float kGap = 24.0f;
  static constexpr float kSafeMargin = 48.0f;
  static constexpr float kButtonEdge = 14.0f;  // the darker bottom edge under a button's face

  // A button colour's face.
  static constexpr Color Face(UiButtonColor c) {
    return c == UiButtonColor::Confirm ? kGreen : c == UiButtonColor::Danger ? kRed : kBlue;
  }
  // A button colour's darker bottom edge.
  static constexpr Color Edge(UiButtonColor c) {
    return c == UiButtonColor::Confirm  ? Color::FromBytes(0x12, 0x80, 0x55)
           : c == UiButtonColor::Danger ? Color::FromBytes(0xa8, 0x22, 0x30)
                                        : Color::FromBytes(0x1f, 0x62, 0xa0);
  }
};
