/*
 * Tests a nickname rule by rule and returns the message of the first one it breaks, so the order
 * of the checks decides what the player reads.
 */
#include "services/NameRules.h"

#include "common/Utf8.h"
#include "game/UtilitiesManager.h"

std::string NameRules::Refusal(std::string_view name, const UtilitiesManager* utilities) {
  const std::string trimmed = utf8::Clean(name, std::string::npos);
  if (trimmed.empty()) return "Type a nickname first.";
  // A length that differs after Clean means the name was altered, so it is refused here rather
  // than silently corrected.
  if (!utf8::IsValid(name) || trimmed.size() != name.size())
    return "A nickname can't start or end with a blank or hold control characters.";
  if (UtilitiesManager::ContainsBadSymbols(name))
    return "A nickname can't hold any of # * / ? | < >";
  if (!UtilitiesManager::IsUsernameValid(name))
    return "A nickname has at most " + std::to_string(UtilitiesManager::kMaxNameLength) +
           " letters.";
  if (utilities && utilities->ContainsBad(name))
    return "That nickname holds a word we don't allow. Please choose another.";
  return {};
}
