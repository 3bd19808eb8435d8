#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/WordFilter.h"

// Tells whether a text contains a filtered word. The text is read as words first: look-alike
// letters of other alphabets and digits are folded onto a to z ("sh1t", "ѕex" with a Cyrillic
// letter), invisible characters are dropped, and words end at blanks, punctuation and a capital
// starting a new word ("SamEthan"). Most filtered words count only as a whole word, perhaps with
// a common ending ("dicks"), so innocent names that begin or end with one ("Dickson",
// "Hitchcock") pass; the few that never occur innocently are marked to be found inside any word
// ("xxfuckxx"). Either way repeated letters ("fuuuck") and letters spelled out one by one
// ("f.u.c.k") are seen through, and innocent words ("Scunthorpe", "cocktail") can be listed as
// allowed. Pure logic: game code may use it freely.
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
  // slur, drugs or allow), other lines are words, a leading "*" marks a word found inside other
  // words too, "#" starts a comment. nullopt, with the line in error, when the list is malformed.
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
    bool inside = false;  // found inside other words too
  };
  // One character of the checked text: the letters it may stand for (bit 0 is a).
  using LetterMask = uint32_t;
  using Letters = std::vector<LetterMask>;
  struct Span {
    size_t begin;
    size_t end;  // last position included
  };

  // The text as one run of letters (blanks and punctuation skipped, other signs as 0), and as
  // its words.
  static Letters Run(std::string_view text);
  static std::vector<Letters> Words(std::string_view text);
  static void MatchEnds(const Letters& text, size_t start, const std::string& letters,
                        std::vector<size_t>& ends);
  // True when letters fill the rest of a word from position from on ("s", "ers", "head").
  static bool IsEnding(const Letters& word, size_t from);
  std::vector<Span> AllowedSpans(const Letters& text) const;
  bool Excused(const std::vector<Span>& allowed, size_t start, size_t end) const;

  std::vector<Word> words_;
  std::vector<std::string> allowed_;
};
