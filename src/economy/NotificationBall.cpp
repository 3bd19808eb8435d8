/*
 * Sets a badge's number, colour and tilt, the last two chosen afresh from its kind at each update;
 * hiding clears the number but leaves colour and tilt as they were.
 */
#include "economy/NotificationBall.h"

void NotificationBall::UpdateBall(int newAmount) {
  shown = true;
  amount = newAmount;
  amountText = std::to_string(newAmount);
  switch (kind) {
    case Kind::Upgrade:
      color = Color::FromBytes(60, 200, 80);
      rotation = -5.0f;
      break;
    case Kind::Bag:
      color = Color::FromBytes(50, 140, 240);
      rotation = -5.0f;
      break;
    case Kind::Normal:
      color = Color::FromBytes(230, 50, 50);
      rotation = 5.0f;
      break;
  }
}

void NotificationBall::Hide() {
  shown = false;
  amount = 0;
  amountText.clear();
}
