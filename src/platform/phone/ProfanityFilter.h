#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/WordFilter.h"

// Tells whether a text contains a filtered word. Words are found inside longer texts, whatever
// the case, through repeated letters ("fuuuck"), punctuation between letters ("f.u.c.k") and the
// usual look-alike characters ("sh1t", "@ss", "$hit"). Innocent words that happen to contain a
// filtered one ("Scunthorpe", "cocktail") can be listed as allowed. Pure logic: game code may use
// it freely.
class ProfanityFilter : public WordFilter {
 public:
  // Word categories; a mask of them chooses what a check looks for.
  enum Category : uint32_t {
    kInsult = 1u << 0,
    kSexual = 1u << 1,
    kSlur = 1u << 2,
    kDrugs = 1u << 3,
  };
  static constexpr uint32_t kAllCategories = kInsult | kSexual | kSlur | kDrugs;

  // An empty filter finds nothing.
  ProfanityFilter() = default;

  // Builds a filter from word-list text: "[category]" lines start a category (insult, sexual,
  // slur, drugs or allow), other lines are words, "#" starts a comment. nullopt, with the line
  // in error, when the list is malformed.
  static std::optional<ProfanityFilter> Parse(std::string_view listText,
                                              std::string* error = nullptr);
  // The filter of the word list shipped with the game (assets/words/filtered.txt).
  static const ProfanityFilter& Shipped();

  // True when the text contains a filtered word of one of the categories.
  bool ContainsFilteredWord(std::string_view text,
                            uint32_t categories = kAllCategories) const override;
  // The first filtered word found in the text, as listed; nullopt when there is none.
  std::optional<std::string> FindFilteredWord(std::string_view text,
                                              uint32_t categories = kAllCategories) const;
  // Number of filtered words known.
  size_t wordCount() const { return words_.size(); }

 private:
  struct Word {
    std::string letters;  // a to z only
    uint32_t category = 0;
  };
  // One character of the checked text: the letters it may stand for (bit 0 is a).
  using LetterMask = uint32_t;
  struct Span {
    size_t begin;
    size_t end;  // last position included
  };

  static std::vector<LetterMask> Normalise(std::string_view text);
  static void MatchEnds(const std::vector<LetterMask>& text, size_t start,
                        const std::string& letters, std::vector<size_t>& ends);
  std::vector<Span> AllowedSpans(const std::vector<LetterMask>& text) const;

  std::vector<Word> words_;
  std::vector<std::string> allowed_;
};
