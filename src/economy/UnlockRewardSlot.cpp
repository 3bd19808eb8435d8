/*
 * Turns one reward text into what a card draws, and pays coins or cash when asked to. Spawn splits
 * the text into a type word and a number, clears what an earlier reward left, then picks picture,
 * amount and tag by type. Visibility and the reveal state are not touched here, so the caller sets
 * them.
 */
#include "economy/UnlockRewardSlot.h"

#include <vector>

#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "game/UtilitiesManager.h"

namespace {
bool IsAmountType(std::string_view type) {
  return type == "Currency" || type == "SpecialCurrency" || type == "Experience";
}
}  // namespace

void UnlockRewardSlot::Spawn(std::string_view reward, Node* source, bool credit) {
  const std::vector<std::string> parts = UtilitiesManager::GetInfoFromString(reward);
  const std::string type = parts.empty() ? std::string() : parts[0];
  // "Currency_300" gives type "Currency" and number 300; a text with no second part counts as 0.
  const int number = parts.size() > 1 ? UtilitiesManager::GetIntFromString(parts[1]) : 0;
  rewardString = type;
  amountText.clear();
  newTag = false;
  shimmers = false;
  itemImage.clear();
  UtilitiesManager* utilities = UtilitiesManager::instance;
  if (IsAmountType(type)) {
    if (utilities) {
      itemImage = utilities->ReturnSprite(type);
      amountColor = utilities->ReturnColorForType(type);
    }
    amountText = std::to_string(number);
  } else if (type == "Avatar") {
    if (CollectionManager* collection = CollectionManager::instance)
      itemImage = collection->GetItemInfo("Avatar", number, "Thumbnail").ToText();
    newTag = true;
    shimmers = true;
  } else if (type == "Hall") {
    if (HallManager* halls = HallManager::instance)
      if (number >= 0 && number < static_cast<int>(halls->halls.size()))
        itemImage = halls->halls[static_cast<size_t>(number)].hallLogo;
    // The tag and shimmers are set even when the hall number is out of range and the picture stays
    // empty.
    newTag = true;
    shimmers = true;
  } else if (type == "SkillPoint") {
    // Shows a picture but no amount, since the type is not among the amount types.
    if (utilities) itemImage = utilities->ReturnSprite(type);
  }
  typeText = UtilitiesManager::ReturnWordFromIdentifier(type);
  // Coins and cash are credited as the card appears; experience is shown only.
  if (credit && (type == "Currency" || type == "SpecialCurrency") && CollectionManager::instance)
    CollectionManager::instance->ModifyAmount(type, number, source);
}
