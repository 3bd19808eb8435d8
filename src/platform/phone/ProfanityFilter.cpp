#include "platform/phone/ProfanityFilter.h"

#include <algorithm>

namespace profanity_detail {
extern const std::string_view kShippedWordList;
}

namespace {

constexpr uint32_t Bit(char letter) {
  return 1u << (letter - 'a');
}

// The letters an ASCII character may stand for; 0 for characters that are skipped.
uint32_t AsciiLetters(unsigned char c) {
  if (c >= 'a' && c <= 'z') return Bit(static_cast<char>(c));
  if (c >= 'A' && c <= 'Z') return Bit(static_cast<char>(c - 'A' + 'a'));
  switch (c) {
    case '0':
      return Bit('o');
    case '1':
    case '!':
    case '|':
      return Bit('i') | Bit('l');
    case '3':
      return Bit('e');
    case '4':
    case '@':
      return Bit('a');
    case '5':
    case '$':
      return Bit('s');
    case '6':
      return Bit('b') | Bit('g');
    case '7':
    case '+':
      return Bit('t');
    case '8':
      return Bit('b');
    case '9':
      return Bit('g');
    default:
      return 0;
  }
}

// The base letter of an accented Latin letter (U+00C0 to U+00FF); 0 when there is none.
uint32_t LatinLetters(uint32_t codePoint) {
  static constexpr std::string_view kBase =
      // U+00C0 .. U+00DF
      "aaaaaaaceeeeiiii"
      "dnooooo ouuuuy s"
      // U+00E0 .. U+00FF
      "aaaaaaaceeeeiiii"
      "dnooooo ouuuuy y";
  if (codePoint < 0xC0 || codePoint > 0xFF) return 0;
  char base = kBase[codePoint - 0xC0];
  return base == ' ' ? 0 : Bit(base);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

std::vector<ProfanityFilter::LetterMask> ProfanityFilter::Normalise(std::string_view text) {
  std::vector<LetterMask> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // Blanks, punctuation and unmapped digits between letters are skipped.
      if (uint32_t letters = AsciiLetters(c)) out.push_back(letters);
      ++i;
      continue;
    }
    // A multi-byte character: accented Latin letters stand for their base letter; anything
    // else breaks a word.
    size_t length = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
    uint32_t codePoint = 0;
    if (length == 2 && i + 1 < text.size()) {
      codePoint = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    }
    out.push_back(LatinLetters(codePoint));
    i += std::min(length, text.size() - i);
  }
  return out;
}

// Every last position of a match of letters starting exactly at start. A letter of the word may
// be repeated in the text ("fuuuck").
void ProfanityFilter::MatchEnds(const std::vector<LetterMask>& text, size_t start,
                                const std::string& letters, std::vector<size_t>& ends) {
  ends.clear();
  const size_t m = letters.size();
  if (m == 0 || start >= text.size()) return;
  // reach[j]: the first j letters of the word end at the current position.
  std::vector<char> reach(m + 1, 0), next(m + 1, 0);
  for (size_t i = start; i < text.size(); ++i) {
    std::fill(next.begin(), next.end(), 0);
    const LetterMask here = text[i];
    bool any = false;
    if (i == start && (here & Bit(letters[0]))) next[1] = 1;
    for (size_t j = 1; j <= m && i > start; ++j) {
      if (!reach[j]) continue;
      if (here & Bit(letters[j - 1])) next[j] = 1;  // the same letter again
      if (j < m && (here & Bit(letters[j]))) next[j + 1] = 1;
    }
    for (size_t j = 1; j <= m; ++j) any = any || next[j];
    if (next[m]) ends.push_back(i);
    if (!any) return;
    reach.swap(next);
  }
}

std::vector<ProfanityFilter::Span> ProfanityFilter::AllowedSpans(
    const std::vector<LetterMask>& text) const {
  std::vector<Span> spans;
  std::vector<size_t> ends;
  for (const std::string& word : allowed_) {
    for (size_t start = 0; start < text.size(); ++start) {
      MatchEnds(text, start, word, ends);
      if (!ends.empty()) spans.push_back({start, ends.back()});
    }
  }
  return spans;
}

std::optional<std::string> ProfanityFilter::FindFilteredWord(std::string_view text,
                                                             uint32_t categories) const {
  const std::vector<LetterMask> letters = Normalise(text);
  if (letters.empty()) return std::nullopt;
  std::vector<Span> allowed;
  bool allowedDone = false;
  std::vector<size_t> ends;
  for (const Word& word : words_) {
    if (!(word.category & categories)) continue;
    for (size_t start = 0; start < letters.size(); ++start) {
      MatchEnds(letters, start, word.letters, ends);
      if (ends.empty()) continue;
      if (!allowedDone) {
        allowed = AllowedSpans(letters);
        allowedDone = true;
      }
      for (size_t end : ends) {
        bool excused = std::any_of(allowed.begin(), allowed.end(),
                                   [&](const Span& s) { return s.begin <= start && end <= s.end; });
        if (!excused) return word.letters;
      }
    }
  }
  return std::nullopt;
}

bool ProfanityFilter::ContainsFilteredWord(std::string_view text, uint32_t categories) const {
  return FindFilteredWord(text, categories).has_value();
}

std::optional<ProfanityFilter> ProfanityFilter::Parse(std::string_view listText,
                                                      std::string* error) {
  ProfanityFilter filter;
  uint32_t category = 0;
  bool allowing = false;
  int lineNumber = 0;
  auto fail = [&](std::string_view why, std::string_view line) -> std::optional<ProfanityFilter> {
    if (error) {
      *error = "word list line " + std::to_string(lineNumber) + ": " + std::string(why) + " (" +
               std::string(line) + ")";
    }
    return std::nullopt;
  };
  while (!listText.empty()) {
    size_t newline = listText.find('\n');
    std::string_view line = listText.substr(0, newline);
    listText =
        newline == std::string_view::npos ? std::string_view{} : listText.substr(newline + 1);
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("unclosed category", line);
      std::string_view name = line.substr(1, line.size() - 2);
      allowing = false;
      if (name == "insult") {
        category = kInsult;
      } else if (name == "sexual") {
        category = kSexual;
      } else if (name == "slur") {
        category = kSlur;
      } else if (name == "drugs") {
        category = kDrugs;
      } else if (name == "allow") {
        category = 0;
        allowing = true;
      } else {
        return fail("unknown category", line);
      }
      continue;
    }
    if (category == 0 && !allowing) return fail("word before any category", line);
    std::string letters;
    for (char c : line) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c < 'a' || c > 'z') return fail("a word may hold only the letters a to z", line);
      letters.push_back(c);
    }
    if (allowing) {
      filter.allowed_.push_back(std::move(letters));
    } else {
      filter.words_.push_back({std::move(letters), category});
    }
  }
  return filter;
}

const ProfanityFilter& ProfanityFilter::Shipped() {
  static const ProfanityFilter shipped = [] {
    std::string error;
    std::optional<ProfanityFilter> parsed = Parse(profanity_detail::kShippedWordList, &error);
    // The list is part of the build; a malformed one is caught by its unit test.
    return parsed ? std::move(*parsed) : ProfanityFilter{};
  }();
  return shipped;
}
