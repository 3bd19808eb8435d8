#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Color.h"

// One section of a prize wheel: its turn, its share of the circle and the prize it shows.
struct SpinnerSectionScript {
  // Shows a prize text ("Currency_50_0", "Bag_1_2"): colour, picture and amount.
  void UpdateThisSectionVisuals(std::string_view prize);

  int label = 0;            // the section's number
  float rotation = 0.0f;    // degrees
  float fillAmount = 0.0f;  // share of the circle
  Color color = Color::White();
  std::string picture;  // the prize's picture, fitted into pictureSize
  std::string amountText;
  Color amountColor = Color::White();
  static constexpr float kPictureWidth = 180.0f, kPictureHeight = 150.0f;
  // The last animation trigger it played ("SpinnerSectionWin").
  std::string lastAnimation;
};
