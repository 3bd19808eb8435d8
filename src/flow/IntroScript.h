#pragma once

#include "platform/engine/Behaviour.h"

class AudioSource;
class Node;
class SceneLoader;

// The intro scene: the logo with its sound, then the loading loop and a bar that eases toward
// the game scene's loading progress; once the game scene is loaded the intro closes.
class IntroScript : public Behaviour {
 public:
  explicit IntroScript(SceneLoader& loader) : loader_(loader) {}

  // Marks itself to survive scene changes and starts the logo and loading sequence.
  void Awake() override;
  // Eases the bar toward the progress; the first full progress closes the intro.
  void FixedUpdate() override;

  static constexpr int gameScene = 2;
  // Share of the remaining distance the bar covers per physics step.
  static constexpr float barEasing = 0.28224f;

  AudioSource* logoSound = nullptr;
  Node* loadingLoop = nullptr;
  Node* loadingBar = nullptr;  // its horizontal scale shows the progress
  float progress = 0.0f;
  float progressVisual = 0.0f;
  bool completed = false;

 private:
  Sequence LogoAndLoading();
  Sequence Closing();
  SceneLoader& loader_;
};
