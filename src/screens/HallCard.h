#pragma once

#include <functional>

#include "platform/engine/Connection.h"
#include "platform/engine/ui/UiWidget.h"
#include "screens/HallFacts.h"

class Node;
class UiButton;
class UiLabel;

// The play section's card of the current hall: its name on a ribbon, its picture in its colours,
// what a win gives and a loss takes and the prize; a locked hall is greyed with a padlock and
// the trophies that open it, a closed one dimmed with a notice. Arrows at its sides and a swipe
// across it go to the neighbouring halls; its info button opens the hall's information.
class HallCard : public UiWidget {
 public:
  static constexpr float kSwipeUnits = 140.0f;  // a swipe this long changes the hall

  // Builds the card under a parent (placed by the caller).
  static HallCard* Build(Node* parent);

  // Draws a hall; the arrows show where there is a hall to go to.
  void Show(const HallFacts& facts, bool hasPrevious, bool hasNext);
  // The hall drawn.
  const HallFacts& shown() const { return facts_; }

  std::function<void(int)> onStep;  // -1 the previous hall, +1 the next one
  std::function<void()> onInfo;     // the info button

  UiButton* previous = nullptr;
  UiButton* next = nullptr;
  UiButton* info = nullptr;
  UiLabel* title = nullptr;
  UiLabel* lockText = nullptr;
  UiLabel* trophyLine = nullptr;
  UiLabel* prizeLine = nullptr;
  Node* art = nullptr;      // the hall's picture
  Node* lock = nullptr;     // the padlock and its text
  Node* closed = nullptr;   // the closed notice
  Node* content = nullptr;  // what moves with a swipe

  bool AcceptsDrag(Vec2 movement) const override;
  void OnDragBegin(const UiPointer& pointer) override;
  void OnDrag(const UiPointer& pointer) override;
  void OnDragEnd(const UiPointer& pointer) override;
  void Update() override;

 private:
  HallFacts facts_;
  float dragStartX_ = 0.0f;
  float slide_ = 0.0f;  // how far the content follows the finger
  bool dragging_ = false;
  Connection previousClicked_;
  Connection nextClicked_;
  Connection infoClicked_;
};
