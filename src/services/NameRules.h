#pragma once

#include <string>
#include <string_view>

class UtilitiesManager;

// The checks a nickname passes before it is stored and shown to opponents, each refusal with a
// message the player reads on the name panels.
class NameRules {
 public:
  // Why the name cannot be taken, as one sentence for the player; empty when it can. Without
  // utilities the word filter is not asked.
  static std::string Refusal(std::string_view name, const UtilitiesManager* utilities);
};
