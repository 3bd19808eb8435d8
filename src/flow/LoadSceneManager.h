#pragma once

#include "platform/engine/Behaviour.h"

class SceneLoader;

// The boot scene's one object: it survives scene changes and, on its first frame, loads the
// intro scene.
class LoadSceneManager : public Behaviour {
 public:
  explicit LoadSceneManager(SceneLoader& loader) : loader_(loader) {}

  // Marks itself to survive scene changes.
  void Awake() override;
  // Loads the intro scene.
  void Start() override;

  static constexpr int introScene = 1;

 private:
  SceneLoader& loader_;
};
