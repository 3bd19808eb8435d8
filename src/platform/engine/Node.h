#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform2D.h"

class Behaviour;

// An object of the scene: a name, an active flag, a place in the tree, a local transform and the
// components that hang on it. Nodes hold state; the renderer only reads them.
class Node {
 public:
  Node(World* world, std::string name, Node* parent);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Local transform, relative to the parent.
  Vec2 localPosition;
  float localRotation = 0.0f;  // degrees, counter-clockwise
  Vec2 localScale{1.0f, 1.0f};

  // The node's name.
  const std::string& name() const { return name_; }
  // Renames the node.
  void SetName(std::string name) { name_ = std::move(name); }
  // The world the node lives in.
  World* world() const { return world_; }
  // The parent, or nullptr for a root.
  Node* parent() const { return parent_; }
  // The children in order.
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Makes a new child at the end of the children.
  Node* CreateChild(std::string name);
  // Moves the node under another parent, keeping its world placement when asked.
  void SetParent(Node* newParent, bool keepWorldTransform = false);
  // The child path "a/b/c" below this node, or nullptr.
  Node* Find(std::string_view path) const;
  // The first node of that name anywhere below this node, or nullptr.
  Node* FindDeep(std::string_view name) const;
  // The node's index among its siblings.
  int SiblingIndex() const;
  // Moves the node to an index among its siblings (drawn later when higher).
  void SetSiblingIndex(int index);

  // The node's own active flag.
  bool activeSelf() const { return activeSelf_; }
  // True when the node and every ancestor are active.
  bool ActiveInHierarchy() const;
  // Shows or hides the node and everything below it, calling the behaviours' enable hooks.
  void SetActive(bool active);
  // Removes the node at the end of the frame (behaviours get their disable and destroy calls).
  void Destroy();
  // True once Destroy has been asked.
  bool destroyRequested() const { return destroyRequested_; }

  // The transform from this node's space to world space.
  Transform2D WorldMatrix() const;
  // The node's position in world space.
  Vec2 WorldPosition() const;
  // Places the node at a world position.
  void SetWorldPosition(Vec2 position);
  // The node's rotation in world space, degrees.
  float WorldRotation() const;
  // Turns the node to a world rotation.
  void SetWorldRotation(float degrees);
  // The world-space scale (approximate under skew).
  Vec2 WorldScale() const;
  // A point in this node's space carried to world space.
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  // A world point carried into this node's space.
  Vec2 InverseTransformPoint(Vec2 worldPoint) const {
    return WorldMatrix().Inverse().Apply(worldPoint);
  }

  // Hangs a new component on the node; behaviours are created and enabled at once.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // The first component of that type, or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The first component of that type on this node or below it, or nullptr.
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  // Every component.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool nowActive);
  std::unique_ptr<Node> DetachChild(Node* child);

  World* world_;
  std::string name_;
  Node* parent_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
};
