#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class Text;
class TutorialManager;
class UiCanvas;
class UiImage;

// What the player sees of the tutorial over the court: the robot coach's speech panel near the
// top with its coloured words, the tap timer's bar under it, and the animated hand showing the
// swipe to make. A tap on the panel moves a tap phase on. It shows while the tutorial runs and
// takes no touches elsewhere, so the court below gets the swipes.
class TutorialOverlay : public Behaviour {
 public:
  static constexpr float kPanelWidth = 960.0f;

  // Builds the overlay, hidden, on the canvas for the tutorial.
  static TutorialOverlay* Build(UiCanvas& canvas, TutorialManager& tutorial);

  TutorialManager* tutorial = nullptr;
  UiCanvas* canvas = nullptr;
  Node* panel = nullptr;
  Node* words = nullptr;
  Node* timerBack = nullptr;
  Node* timerFill = nullptr;
  Node* hand = nullptr;

  // The words laid out now, one text each (tests read them).
  const std::vector<Text*>& wordTexts() const { return wordTexts_; }
  // The line as last laid out.
  const std::string& shownLine() const { return shownLine_; }

  void Update() override;

 private:
  void LayOut();
  void MoveHand();
  void FollowRobot();
  Connection tapped_;
  std::vector<Text*> wordTexts_;
  std::string shownLine_;
  int shownCount_ = -1;
  float handTime_ = 0.0f;
};
