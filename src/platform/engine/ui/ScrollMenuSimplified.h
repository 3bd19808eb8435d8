#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Node;

// The horizontal pager of the menus: sections side by side, one screen wide each, changed by
// swiping or by the bottom bar's tabs; it also pages the tournament brackets ("Brackets") and
// the unlock screen ("Unlocks", built by its owner). The scroll position runs from 0 (first
// section) to 1 (last); it eases toward the current section by 0.14112 of the way each frame
// (at 60 frames a second; the same glide at other rates) and follows the finger while swiping.
// A swipe that moved the position by more than min(its seconds / 10, 0.06) + 0.01 goes one
// section its way, so a short flick needs less than a slow drag.
class ScrollMenuSimplified : public UiWidget {
 public:
  static constexpr float kEaseShare = 0.14112f;  // of the way to the target, per 60 Hz frame

  std::string menuType = "Mainmenu";  // "Mainmenu", "Brackets", "Unlocks" or another word
  Node* contentToMove = nullptr;      // the pages, one child per section
  Node* grouppi = nullptr;            // the bottom bar's row of tabs
  Node* bottomBarArea = nullptr;
  Node* selectedTabToMove = nullptr;                         // the marker under the current tab
  Node* contentToLift = nullptr;                             // brackets only
  std::vector<std::function<void()>> OnSectionEnterMethods;  // one per section, main menu only
  std::vector<Node*> rectsToAlterWidth;                      // made one section wide
  float sectionWidth = 1300.0f;      // one section's width in units, once built
  int activeElements = 0;            // shown sections
  int currentHoriIndex = 0;          // the current section
  int forceToHoriIndexAtStart = -1;  // the section shown first; negative for none
  float wantedX = 0.0f;
  float currentX = 0.0f;
  float swipeDuration = 0.0f;
  bool swiping = false;
  bool adjust = false;
  float swipeStartPos = 0.0f;
  int startHori = 0;
  bool allowMenuListMoving = true;
  float scrollPosition = 0.0f;  // the scroll area's position, 0..1
  // Makes a further tab in the bar for a section beyond the bar's tabs (a copy of the first).
  std::function<Node*(Node* grouppi, int index)> tabFactory;

  Signal<int> sectionEntered;  // a section was entered (hall cards unselected, markers refreshed)
  Signal<> finished;           // NextSection on the last section (the unlock screen closes)

  // Places the pages and tabs, counts the shown sections and shows the first one.
  void Build();
  bool built() const { return built_; }
  // Makes a section current; instant jumps there, else the scroll eases there.
  void ForceToIndex(int index, bool instant);
  // A bottom bar tab was pressed.
  void TabPressed(int tabIndex);
  // The next section, or the end of the unlock screen after the last.
  void NextSection();
  // Enters the current section: its page alone takes touches, its entry action runs.
  void OnEnterSection();
  // Makes only the current page interactable.
  void HandleInteractables();
  // Swipes.
  void HandleBeginDrag(const UiPointer& pointer);
  void HandleDrag(const UiPointer& pointer);
  void HandleEndDrag(const UiPointer& pointer);

  // The pages of the shown sections, in order.
  std::vector<Node*> ShownPages() const;
  // The scroll position of a section.
  float PositionOf(int index) const;
  // A tab's place among the shown tabs, or -1.
  int TabPosition(const Node* tab) const;

  void Start() override;
  void Update() override;
  bool AcceptsDrag(Vec2 movement) const override;
  void OnDragBegin(const UiPointer& pointer) override;
  void OnDrag(const UiPointer& pointer) override;
  void OnDragEnd(const UiPointer& pointer) override;

 private:
  bool built_ = false;
  float dragStartX_ = 0.0f;
};

// Reads and moves a node along an axis through its rectangle when it has one (the layout would
// put it back otherwise), else through its local position.
float UiX(const Node* node);
void SetUiX(Node* node, float x);
float UiY(const Node* node);
void SetUiY(Node* node, float y);
// Sets the alpha a node draws with: its draw group's, else its picture's or its text's.
void SetUiAlpha(Node* node, float alpha);
