#pragma once

#include "platform/engine/Behaviour.h"

class Node;

// Keeps a screen hidden while another one covers the game (the intro while the game is built
// behind it): the covered screen shows once the cover is gone, and the wait ends.
class CoverWait : public Behaviour {
 public:
  CoverWait(Node* cover, Node* covered) : cover_(cover), covered_(covered) {}

  void Start() override;
  void Update() override;

 private:
  Node* cover_ = nullptr;
  Node* covered_ = nullptr;
  bool done_ = false;
};
