/*
 * Checks a text against a parsed word list in two ways. Words marked inside are searched at every
 * position of Run, the whole text as one row of letter masks; the others must start a word from
 * Words and be followed by nothing or by one known ending. Both ways rely on MatchEnds, which
 * compares masks with a plain word and tolerates repeated letters. A match is dropped when an
 * allowed word covers it completely. Parse builds the lists, and the checks only read them.
 */
#include "platform/phone/ProfanityFilter.h"

#include <algorithm>

#include "common/Utf8.h"
#include "platform/phone/LookAlikes.h"

namespace profanity_detail {
extern const std::string_view kShippedWordList;
}

namespace {

constexpr uint32_t Bit(char letter) {
  return LookAlikes::Bit(letter);
}

// Endings a whole filtered word may carry and still be that word.
constexpr std::string_view kEndings[] = {"s",   "es",  "z",  "y",  "ie",   "ies",  "er",
                                         "ers", "ing", "ed", "in", "head", "face", "hole"};

// The characters of a text as the filter reads them; bytes that are not UTF-8 break words.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8::CharacterAt(text, i);
    // A length of 0 means no valid character starts here. The default Folded is a Break, and
    // stepping a single byte lets reading resume at the next valid character.
    if (length == 0) {
      visit(LookAlikes::Folded{});
      ++i;
      continue;
    }
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    // The shift leaves just the payload bits of the lead byte. For the bytes C3 A9 the length is
    // 2, so C3 & 1F = 3, and then (3 << 6) | 29 gives E9.
    char32_t code = length == 1 ? byte(0) : byte(0) & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (byte(k) & 0x3Fu);
    visit(LookAlikes::Fold(code));
    i += length;
  }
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

// A Gap leaves no trace, so letters on both sides of a blank become neighbours and "no pe" reads
// as "nope". A Break leaves a 0, which shares no bit with any letter and so stops every match.
// Positions in the result count these entries, not bytes of the text.
ProfanityFilter::Letters ProfanityFilter::Run(std::string_view text) {
  Letters out;
  out.reserve(text.size());
  ForEachCharacter(text, [&](const LookAlikes::Folded& f) {
    if (f.kind == LookAlikes::Kind::Letter) out.push_back(f.letters);
    if (f.kind == LookAlikes::Kind::Break) out.push_back(0);
  });
  return out;
}

// Gives two readings of the text one after the other: first with spelled-out letters joined, then
// with words also split at capitals. A plain word therefore appears twice. The pieces point into
// chars, which must not change once split has run.
std::vector<ProfanityFilter::Letters> ProfanityFilter::Words(std::string_view text) {
  std::vector<LookAlikes::Folded> chars;
  ForEachCharacter(text, [&](const LookAlikes::Folded& f) {
    if (f.kind != LookAlikes::Kind::Invisible) chars.push_back(f);
  });
  struct Piece {
    std::vector<const LookAlikes::Folded*> letters;
    bool afterGap = false;  // only blanks or punctuation separate it from the piece before
  };
  // Words end at blanks, punctuation and other signs; with splitCapitals also where a capital
  // follows a small letter.
  auto split = [&](bool splitCapitals) {
    std::vector<Piece> pieces(1);
    for (const LookAlikes::Folded& f : chars) {
      if (f.kind != LookAlikes::Kind::Letter) {
        // The check for an empty piece lets neighbouring signs share one, so the signs in "a - b"
        // leave no empty pieces between the letters.
        if (!pieces.back().letters.empty()) pieces.emplace_back();
        pieces.back().afterGap = f.kind == LookAlikes::Kind::Gap;
        continue;
      }
      const auto& current = pieces.back().letters;
      // "SamEthan" splits before the E while "SAM" stays whole. Digits are never upper, so without
      // the digit test "H1T" would be cut before its T.
      if (splitCapitals && f.upper && !current.empty() && !current.back()->upper &&
          !current.back()->digit) {
        pieces.emplace_back();
      }
      // Fetched anew through pieces.back(), because emplace_back may have moved the pieces and
      // left current dangling.
      pieces.back().letters.push_back(&f);
    }
    return pieces;
  };
  std::vector<Letters> words;
  auto keep = [&](std::vector<const LookAlikes::Folded*> letters) {
    // A number at the end of a name is a number, not letters ("Ace99").
    size_t end = letters.size();
    while (end > 0 && letters[end - 1]->digit) --end;
    // With digits only, end reaches 0 and the piece stays whole, so "1337" is still read as
    // "leet"; "Ace99" is cut to its first three letters.
    if (end > 0) letters.resize(end);
    if (letters.empty()) return;
    Letters word;
    for (const LookAlikes::Folded* f : letters) word.push_back(f->letters);
    words.push_back(std::move(word));
  };
  // Letters spelled out one by one ("d.i.c.k", "s e x") are read as one word.
  std::vector<Piece> pieces = split(false);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::vector<const LookAlikes::Folded*> letters = pieces[i].letters;
    const bool single = letters.size() == 1;
    // Only neighbouring one-letter pieces join: "a b cd" gives "ab" and "cd". Advancing i here
    // keeps the joined pieces from being read again as words of their own.
    while (single && i + 1 < pieces.size() && pieces[i + 1].afterGap &&
           pieces[i + 1].letters.size() == 1) {
      letters.push_back(pieces[++i].letters.front());
    }
    keep(std::move(letters));
  }
  for (Piece& piece : split(true)) keep(std::move(piece.letters));
  return words;
}

// Every last position of a match of letters starting exactly at start. A letter of the word may
// be repeated in the text ("fuuuck").
void ProfanityFilter::MatchEnds(const std::vector<LetterMask>& text, size_t start,
                                const std::string& letters, std::vector<size_t>& ends) {
  // Walks the text once while tracking every prefix of the word that could end at the current
  // position, since a mask with several letters can be read in more than one way. For the word
  // "ab" in "aabb" from 0, the ends are 2 and 3. They come out in rising order, so callers may
  // take ends.back() as the longest match.
  ends.clear();
  const size_t m = letters.size();
  // A lone "*" in the list gives an empty word, which matches nothing.
  if (m == 0 || start >= text.size()) return;
  // reach[j]: the first j letters of the word end at the current position.
  std::vector<char> reach(m + 1, 0), next(m + 1, 0);
  for (size_t i = start; i < text.size(); ++i) {
    std::fill(next.begin(), next.end(), 0);
    const LetterMask here = text[i];
    bool any = false;
    // The first letter may begin a match only at start; later positions can just extend it.
    if (i == start && (here & Bit(letters[0]))) next[1] = 1;
    for (size_t j = 1; j <= m && i > start; ++j) {
      if (!reach[j]) continue;
      if (here & Bit(letters[j - 1])) next[j] = 1;  // the same letter again
      // Not an alternative to the line above: in "11" for the word "il", the second 1 can repeat
      // the i or be the l, and only the latter completes the word.
      if (j < m && (here & Bit(letters[j]))) next[j + 1] = 1;
    }
    for (size_t j = 1; j <= m; ++j) any = any || next[j];
    if (next[m]) ends.push_back(i);
    // Once no prefix survives, no later character can revive the match; the ends already found
    // remain valid.
    if (!any) return;
    reach.swap(next);
  }
}

// One ending must fill the rest exactly, and endings do not stack. Its letters may repeat, so
// "sss" passes as "s", while the "son" of "Dickson" fits none and the name is let through.
bool ProfanityFilter::IsEnding(const Letters& word, size_t from) {
  if (from >= word.size()) return true;
  std::vector<size_t> ends;
  for (std::string_view ending : kEndings) {
    MatchEnds(word, from, std::string(ending), ends);
    if (!ends.empty() && ends.back() == word.size() - 1) return true;
  }
  return false;
}

std::vector<ProfanityFilter::Span> ProfanityFilter::AllowedSpans(const Letters& text) const {
  std::vector<Span> spans;
  std::vector<size_t> ends;
  for (const std::string& word : allowed_) {
    for (size_t start = 0; start < text.size(); ++start) {
      MatchEnds(text, start, word, ends);
      // The longest end is enough, because its span contains those of the shorter ones.
      if (!ends.empty()) spans.push_back({start, ends.back()});
    }
  }
  return spans;
}

// The span must cover the whole match: "cocktail" at 0 to 7 excuses a match at 0 to 3, but a match
// reaching one letter past the span still counts.
bool ProfanityFilter::Excused(const std::vector<Span>& allowed, size_t start, size_t end) const {
  return std::any_of(allowed.begin(), allowed.end(),
                     [&](const Span& s) { return s.begin <= start && end <= s.end; });
}

std::optional<std::string> ProfanityFilter::FindFilteredWord(std::string_view text,
                                                             uint32_t categories) const {
  // An empty run means the text held only gaps and invisible characters, so Words would find
  // nothing either.
  const Letters run = Run(text);
  if (run.empty()) return std::nullopt;
  // The allowed spans and the words are worked out on first need and then reused for the remaining
  // list entries. Since the outer loop follows the list, the word returned is the first in list
  // order, not the first in the text.
  std::optional<std::vector<Span>> runAllowed;
  std::optional<std::vector<Letters>> words;
  std::vector<size_t> ends;
  for (const Word& word : words_) {
    if (!(word.category & categories)) continue;
    if (word.inside) {
      for (size_t start = 0; start < run.size(); ++start) {
        MatchEnds(run, start, word.letters, ends);
        if (ends.empty()) continue;
        if (!runAllowed) runAllowed = AllowedSpans(run);
        // Every end is tried, as a longer match can stick out of an allowed span that covers a
        // shorter one.
        for (size_t end : ends) {
          if (!Excused(*runAllowed, start, end)) return word.letters;
        }
      }
      continue;
    }
    if (!words) words = Words(text);
    for (const Letters& candidate : *words) {
      // Matching starts at 0 only, so a word of this sort is not found in the middle or at the end
      // of a longer one.
      MatchEnds(candidate, 0, word.letters, ends);
      for (size_t end : ends) {
        if (!IsEnding(candidate, end + 1)) continue;
        // The spans are computed for this candidate, because positions in run do not apply to it.
        if (!Excused(AllowedSpans(candidate), 0, end)) return word.letters;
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
  // Category 0 with allowing false means that no section has begun, which makes any word an error;
  // under "[allow]" category is 0 as well, so both are needed to tell the two apart.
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
    // The comment goes before trimming, so blanks between a word and its "#" are removed too.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail("unclosed category", line);
      // A lone "[" has already failed the test above, so the line has at least two characters and
      // size() - 2 cannot wrap around.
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
    const bool inside = line.front() == '*';
    if (inside) line.remove_prefix(1);
    std::string letters;
    // Capitals are lowered, and anything else outside a to z rejects the list, including a blank
    // inside a word or after the "*".
    for (char c : line) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c < 'a' || c > 'z') return fail("a word may hold only the letters a to z", line);
      letters.push_back(c);
    }
    // Allowed words are searched at every position anyway, so a "*" before one makes no
    // difference.
    if (allowing) {
      filter.allowed_.push_back(std::move(letters));
    } else {
      filter.words_.push_back({std::move(letters), category, inside});
    }
  }
  return filter;
}

const ProfanityFilter& ProfanityFilter::Shipped() {
  // Parsed on the first call only; the static lives on to program exit, so callers may keep the
  // reference.
  static const ProfanityFilter shipped = [] {
    std::string error;
    std::optional<ProfanityFilter> parsed = Parse(profanity_detail::kShippedWordList, &error);
    // The list is part of the build; a malformed one is caught by its unit test.
    return parsed ? std::move(*parsed) : ProfanityFilter{};
  }();
  return shipped;
}
