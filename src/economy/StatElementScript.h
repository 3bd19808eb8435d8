#pragma once

#include "platform/engine/Behaviour.h"

class Animator;
class Node;
class Text;

// One stat row of the item screen: the level text, the bar of the stat's value and the green
// bar of its value after one more level, easing toward their widths every frame.
class StatElementScript : public Behaviour {
 public:
  // Sets the row to a stat and its value; force makes both bars jump there at once.
  void OnSpawn(int statIndex, int statLevel, bool force);
  // Plays the row's level-up: the old value, a pause of delay seconds, then the new value.
  void UpgradeStat(int oldLevel, float delay);
  // Hides the next-level hint and the green bar when the item cannot rise further.
  void HandleMaxedGraphics();
  // The row was pressed: shows the stat's hint.
  void PressThisStatElement();
  // The bars ease toward their wanted widths.
  void Update() override;

  Text* levelText = nullptr;
  Node* levelAddText = nullptr;  // the next-level hint
  float barAreaWidth = 100.0f;   // the width of the bar area
  Node* barToScale = nullptr;    // its x scale is the width as a share of the area
  Node* greenBarToScale = nullptr;
  Animator* animator = nullptr;
  int maxStat = 13;  // the value that fills the bar
  int thisStatIndex = 0;
  float currentBarWidth = 100.0f;
  float wantedBarWidth = 100.0f;
  float currentGreenBarWidth = 100.0f;
  float wantedGreenBarWidth = 100.0f;

 private:
  Sequence LevelUp(int oldLevel, float delay);
  void DrawBars();
};
