#pragma once

#include <cstdint>
#include <string_view>

// Finds words a player may not show to others (names, chat). Categories are bit flags of the
// word list's kinds; the implementation decides what a word is.
class WordFilter {
 public:
  virtual ~WordFilter() = default;
  // True when the text holds a filtered word of any of the categories.
  virtual bool ContainsFilteredWord(std::string_view text, uint32_t categories) const = 0;
};
