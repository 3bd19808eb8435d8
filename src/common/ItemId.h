#pragma once

#include <optional>
#include <string>
#include <string_view>

// An identifier of the "_" form: a type word, "_", then a number ("Skin_3", "Currency_150",
// "Hall_2").
struct ItemId {
  std::string type;
  long long number = 0;

  // The identifier's text form.
  std::string ToText() const { return type + "_" + std::to_string(number); }
  // Splits "Type_N"; nullopt when there is no "_" or the number does not parse.
  static std::optional<ItemId> Parse(std::string_view text);
};
