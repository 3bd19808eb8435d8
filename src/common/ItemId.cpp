/*
 * Splits an identifier at its last underscore, so the type may contain some itself: "A_B_3" gives
 * "A_B" and 3, while "_3", "A_" and "A_3x" give nullopt.
 */
#include "common/ItemId.h"

#include <charconv>

std::optional<ItemId> ItemId::Parse(std::string_view text) {
  size_t cut = text.rfind('_');
  if (cut == std::string_view::npos || cut == 0 || cut + 1 >= text.size()) return std::nullopt;
  long long number = 0;
  const char* begin = text.data() + cut + 1;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return ItemId{std::string(text.substr(0, cut)), number};
}
