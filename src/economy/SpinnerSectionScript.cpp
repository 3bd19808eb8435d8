/*
 * Fills one wheel section from a prize text whose first three parts are type, amount and rarity.
 * Coins and cash get a picture, a colour and an amount text; a bag gets just its picture.
 */
#include "economy/SpinnerSectionScript.h"

#include <vector>

#include "economy/BagsManager.h"
#include "game/UtilitiesManager.h"

void SpinnerSectionScript::UpdateThisSectionVisuals(std::string_view prize) {
  // Cleared before anything can return, so a bag or a prize text with too few parts does not keep
  // the previous amount.
  amountText.clear();
  const std::vector<std::string> parts = UtilitiesManager::GetInfoFromString(prize);
  if (parts.size() < 3) return;
  const std::string& type = parts[0];
  // Trailing spaces are cut off before the number is read; the view points into parts, which
  // outlives it.
  std::string_view amountPart = parts[1];
  while (!amountPart.empty() && amountPart.back() == ' ') amountPart.remove_suffix(1);
  const int amount = UtilitiesManager::GetIntFromString(amountPart);
  UtilitiesManager* utilities = UtilitiesManager::instance;
  if (utilities) color = utilities->GetRarityColor(UtilitiesManager::GetIntFromString(parts[2]));
  if (type == "Currency" || type == "SpecialCurrency") {
    const bool coins = type == "Currency";
    if (utilities) {
      picture = utilities->GetSpriteForTypeAndSprite(type, amount);
      amountColor = utilities->ReturnColorForType(type);
    }
    amountText = UtilitiesManager::HandleBigNumbers(amount, coins);
  } else if (type == "Bag") {
    // For a bag the second part is not a quantity but says which bag's picture to show.
    if (BagsManager::instance) picture = BagsManager::instance->BagOf(amount).bagSprite;
  }
}
