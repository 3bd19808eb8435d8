#pragma once

class Node;
class World;

// Something that hangs on a node: a picture, a text, a line, a behaviour.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The node this component hangs on.
  Node* node() const { return node_; }
  // The game world of the node.
  World* world() const;
  // Whether the component takes part (drawn, updated); see Behaviour for the lifecycle calls.
  bool enabled() const { return enabled_; }
  // Switches the component on or off.
  virtual void SetEnabled(bool value) { enabled_ = value; }

 protected:
  bool enabled_ = true;
  // Called once the component hangs on its node, and just before it is removed.
  virtual void OnAttached() {}
  virtual void OnDetaching() {}

 private:
  friend class Node;
  Node* node_ = nullptr;
};
