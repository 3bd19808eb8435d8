/*
 * Draws one chat slot: marks it when it is the slot being filled, and looks up the message chosen
 * for it in the collection under a key such as "Chat2".
 */
#include "flow/SelectedChatElement.h"

#include <string>

#include "economy/CollectionManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"

int SelectedChatElement::SlotNumber() const {
  return node() ? node()->SiblingIndex() : 0;
}

void SelectedChatElement::UpdateVisuals(int currentlySelectingChatForSlot) {
  const int slot = SlotNumber();
  const bool selecting = slot == currentlySelectingChatForSlot;
  if (selectedHolder) selectedHolder->SetActive(selecting);
  if (slotImage) slotImage->color = selecting ? selectedColor : unselectedColor;
  if (!messageText) return;
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return;
  const int chat = collection->GetSelectedItemIndex("Chat" + std::to_string(slot));
  // An index outside the chat list leaves the text as it was.
  if (chat >= 0 && chat < static_cast<int>(collection->chats.size()))
    messageText->text = collection->chats[static_cast<size_t>(chat)].message;
}
