/*
 * Builds a scene from its steps and swaps it for the one that is up. LoadScene runs the steps in
 * one go, while LoadSceneAsync only records the request and Update then runs one step a frame.
 * Both go through RunStep, which collects the new top nodes in building_, and end in Activate,
 * which destroys the old nodes and makes the collected ones current. Until then old and new nodes
 * stand side by side.
 */
#include "flow/SceneLoader.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {
// The top nodes of both trees, court and interface.
std::vector<Node*> TopNodes(World& world) {
  std::vector<Node*> nodes;
  for (Node* root : {&world.root(), &world.uiRoot()})
    for (const auto& child : root->children()) nodes.push_back(child.get());
  return nodes;
}

// Climbs until the parent is a tree's root, the one node with no parent; null gives null.
Node* TopNodeOf(Node* node) {
  while (node && node->parent() && node->parent()->parent()) node = node->parent();
  return node;
}
}  // namespace

void SceneLoader::AddScene(int index, std::vector<Step> steps) {
  scenes_[index] = std::move(steps);
}

bool SceneLoader::LoadScene(int index) {
  auto scene = scenes_.find(index);
  if (scene == scenes_.end()) {
    Log::Error("no scene " + std::to_string(index) + " to load");
    return false;
  }
  building_.clear();
  for (const Step& step : scene->second) RunStep(step);
  Activate(index);
  return true;
}

bool SceneLoader::LoadSceneAsync(int index) {
  if (isLoading() || !scenes_.count(index)) {
    Log::Error("scene " + std::to_string(index) + " cannot be loaded now");
    return false;
  }
  building_.clear();
  loading_ = index;
  nextStep_ = 0;
  progress_ = 0.0f;
  return true;
}

void SceneLoader::Update() {
  if (!isLoading()) return;
  const std::vector<Step>& steps = scenes_[loading_];
  // With three steps the progress reads 1/3, then 2/3; the third call runs the last step and
  // activates the scene in the same frame. A scene without steps activates on the first call.
  if (nextStep_ < steps.size()) RunStep(steps[nextStep_++]);
  if (nextStep_ < steps.size()) {
    progress_ = static_cast<float>(nextStep_) / static_cast<float>(steps.size());
    return;
  }
  const int index = loading_;
  loading_ = -1;
  progress_ = 1.0f;
  Activate(index);
}

void SceneLoader::RunStep(const Step& step) {
  World& w = *world();
  // New nodes are found by comparing the top nodes before and after, so a child added under an
  // existing top node is not filed and lives as long as that node.
  std::vector<Node*> before = TopNodes(w);
  step(w);
  for (Node* node : TopNodes(w))
    if (std::find(before.begin(), before.end(), node) == before.end()) building_.push_back(node);
}

void SceneLoader::Activate(int index) {
  // Only nodes still in the scene are touched: the game may have removed some itself.
  std::vector<Node*> live = TopNodes(*world());
  auto alive = [&live](const Node* node) {
    return std::find(live.begin(), live.end(), node) != live.end();
  };
  // Marks of vanished nodes go first, so the set holds only pointers to nodes still in the trees.
  std::erase_if(survivors_, [&alive](const Node* node) { return !alive(node); });
  // The loader's own top node is spared even without a mark, or the scene change would destroy the
  // object running it.
  const Node* own = TopNodeOf(node());
  for (Node* node : current_)
    if (alive(node) && !survivors_.count(node) && node != own) node->Destroy();
  current_.clear();
  for (Node* node : live)
    if (survivors_.count(node)) current_.push_back(node);
  current_.insert(current_.end(), building_.begin(), building_.end());
  building_.clear();
  activeScene_ = index;
}

void SceneLoader::DontDestroyOnLoad(Node* node) {
  if (Node* top = TopNodeOf(node)) survivors_.insert(top);
}
