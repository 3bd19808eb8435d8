#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/Behaviour.h"

class Node;
class World;

// The game's scenes (boot 0, intro 1, game 2) as lists of building steps, and the loading of one
// scene in place of the current one: at once, or in the background one step per frame with its
// progress. When a scene takes over, the previous scenes' objects go, except those marked to
// survive scene changes. The loader itself belongs to no scene.
class SceneLoader : public Behaviour {
 public:
  // One building step of a scene.
  using Step = std::function<void(World&)>;

  // Registers the building steps of a scene under its index.
  void AddScene(int index, std::vector<Step> steps);
  // Builds a scene now and lets it take over; false for an unknown scene.
  bool LoadScene(int index);
  // Starts building a scene in the background, one step a frame; false for an unknown scene or
  // while another load runs.
  bool LoadSceneAsync(int index);
  // Whether a background load runs.
  bool isLoading() const { return loading_ >= 0; }
  // The background load's progress, 0 to 1 (1 once it is done).
  float progress() const { return progress_; }
  // The scene that took over last, -1 before any.
  int activeScene() const { return activeScene_; }
  // Keeps a scene object (its top node) through scene changes.
  void DontDestroyOnLoad(Node* node);

  // Runs the next step of a background load.
  void Update() override;

 private:
  // Runs a step and files the top nodes it made under the scene being built.
  void RunStep(const Step& step);
  // The new scene takes over: the objects of the earlier scenes go, but the survivors.
  void Activate(int index);

  std::map<int, std::vector<Step>> scenes_;
  std::vector<Node*> building_;  // top nodes made by the scene being built
  std::vector<Node*> current_;   // top nodes of the scenes that are up
  std::set<const Node*> survivors_;
  int loading_ = -1;
  size_t nextStep_ = 0;
  float progress_ = 0.0f;
  int activeScene_ = -1;
};
