/*
 * Keeps one line both on display and for sending, so a press sends the text last set, even without
 * a text node.
 */
#include "flow/IngameChatElement.h"

#include "flow/GameManager.h"
#include "platform/engine/Text.h"

void IngameChatElement::UpdateElement(const std::string& message) {
  linkedMessage = message;
  if (messageText) messageText->text = message;
}

void IngameChatElement::PresThis() {
  if (GameManager* game = GameManager::instance) game->SendIngameMessage(linkedMessage);
}
