/*
 * Keeps a tree of named nodes in which a parent owns its children and a node owns its components.
 * Position, rotation and scale are stored relative to the parent, and world values are worked out
 * on demand by walking up to the root. Activity combines the node's own flag with those of its
 * ancestors; when the combined result changes, it is passed down so the world can refresh the
 * behaviours affected.
 */
#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

Node::Node(World* world, std::string name, Node* parent)
    : world_(world), name_(std::move(name)), parent_(parent) {}

Node::~Node() {
  // Children go first, while this node's components still exist.
  children_.clear();
  for (auto& component : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(component.get()); b && world_) world_->Unregister(*b);
    component->OnDetaching();
  }
  components_.clear();
}

Node* Node::CreateChild(std::string name) {
  children_.push_back(std::make_unique<Node>(world_, std::move(name), this));
  return children_.back().get();
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::SetParent(Node* newParent, bool keepWorldTransform) {
  if (!newParent || newParent == parent_ || !parent_) return;
  for (Node* n = newParent; n; n = n->parent_)
    if (n == this) return;  // would make a cycle
  // Activity and world matrix must be read before the detach, since both depend on the old parent.
  bool wasActive = ActiveInHierarchy();
  Transform2D worldMatrix = WorldMatrix();
  std::unique_ptr<Node> owned = parent_->DetachChild(this);
  parent_ = newParent;
  newParent->children_.push_back(std::move(owned));
  if (keepWorldTransform) {
    // Expresses the old world matrix in the new parent's space: world x 7 under an unrotated,
    // unscaled parent at x 5 becomes local x 2.
    Transform2D local = newParent->WorldMatrix().Inverse() * worldMatrix;
    localPosition = local.Position();
    localRotation = local.RotationDegrees();
    localScale = local.Scale();
  }
  if (wasActive != ActiveInHierarchy()) PropagateActive(ActiveInHierarchy());
}

// Takes the first matching child for each path part and never backtracks: "a/b" fails if the first
// "a" lacks a "b", even when a second "a" has one. An empty path gives the node itself.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    size_t cut = path.find('/');
    std::string_view part = path.substr(0, cut);
    const Node* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return const_cast<Node*>(current);
}

// Searches depth-first, so a match deep under the first child wins over the second child itself.
Node* Node::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Node* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int current = SiblingIndex();
  // The upper bound is still a valid insert position after the erase: in A, B, C, moving A to 9 is
  // clamped to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<Node> owned = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(owned));
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool before = ActiveInHierarchy();
  activeSelf_ = active;
  bool after = ActiveInHierarchy();
  if (before != after) PropagateActive(after);
}

void Node::PropagateActive(bool nowActive) {
  for (auto& component : components_)
    if (auto* b = dynamic_cast<Behaviour*>(component.get())) world_->RefreshLifecycle(*b);
  // A child switched off by its own flag is inactive either way, so its subtree is skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_) children_[i]->PropagateActive(nowActive);
}

void Node::Destroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  world_->RequestDestroy();
}

void Node::Attach(std::unique_ptr<Component> component) {
  // Set before OnAttached, so the component can reach its node and world there; a behaviour is
  // registered only after that.
  component->node_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  raw->OnAttached();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->Register(*b);
}

Transform2D Node::WorldMatrix() const {
  Transform2D local = Transform2D::FromTRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->WorldMatrix() * local : local;
}

Vec2 Node::WorldPosition() const {
  // The local position lies in the parent's space, so this node's own rotation and scale play no
  // part.
  return parent_ ? parent_->WorldMatrix().Apply(localPosition) : localPosition;
}

void Node::SetWorldPosition(Vec2 position) {
  localPosition = parent_ ? parent_->WorldMatrix().Inverse().Apply(position) : position;
}

float Node::WorldRotation() const {
  return WorldMatrix().RotationDegrees();
}

void Node::SetWorldRotation(float degrees) {
  float parentRotation = parent_ ? parent_->WorldRotation() : 0.0f;
  // To reach 90 degrees under a parent at 30, the local angle becomes 60.
  localRotation = degrees - parentRotation;
}

Vec2 Node::WorldScale() const {
  return WorldMatrix().Scale();
}
