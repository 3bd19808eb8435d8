#pragma once

#include "platform/engine/Component.h"

// Switches every widget below a node between taking touches and only blocking them (the pager
// makes only the current page interactable), without hiding anything.
class UiGroup : public Component {
 public:
  bool interactable = true;
};
