#pragma once

#include <string>

#include "platform/engine/Component.h"

class Node;
class Text;

// One option of the in-match message panel: the line it shows and sends.
class IngameChatElement : public Component {
 public:
  // Takes a line to show and send, and writes it on the option.
  void UpdateElement(const std::string& message);
  // A press on the option sends its line.
  void PresThis();

  Text* messageText = nullptr;
  std::string linkedMessage;  // the line it sends
  Node* toResize = nullptr;   // laid out again when the line changes (scene content)
};
