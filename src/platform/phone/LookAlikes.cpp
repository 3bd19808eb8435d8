/*
 * Turns one code point into a letter mask, a Gap, a Break or an Invisible by trying ranges in a
 * fixed order: ASCII, invisible characters, blanks, accented Latin, full-width, circled and
 * mathematical letters, and last a sorted table of Greek and Cyrillic shapes. Alphabets laid out
 * in regular runs are mapped by arithmetic or by indexing a string, so they need no table rows. A
 * code that no step claims becomes a Break. No state is kept, so the result depends on the code
 * alone.
 */
#include "platform/phone/LookAlikes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

using Folded = LookAlikes::Folded;
using Kind = LookAlikes::Kind;

constexpr uint32_t B(char letter) {
  return LookAlikes::Bit(letter);
}

Folded Letter(uint32_t letters, bool upper = false, bool digit = false) {
  return {Kind::Letter, letters, upper, digit};
}

// A sign that can pass for two letters gets both bits, and a match on either counts: '1' gives i
// (bit 8) and l (bit 11), a mask of 0x900.
Folded Ascii(char32_t c) {
  if (c >= 'a' && c <= 'z') return Letter(B(static_cast<char>(c)));
  if (c >= 'A' && c <= 'Z') return Letter(B(static_cast<char>(c - 'A' + 'a')), true);
  switch (c) {
    case '0':
      return Letter(B('o'), false, true);
    case '1':
      return Letter(B('i') | B('l'), false, true);
    case '3':
      return Letter(B('e'), false, true);
    case '4':
      return Letter(B('a'), false, true);
    case '5':
      return Letter(B('s'), false, true);
    case '6':
      return Letter(B('b') | B('g'), false, true);
    case '7':
      return Letter(B('t'), false, true);
    case '8':
      return Letter(B('b'), false, true);
    case '9':
      return Letter(B('g'), false, true);
    // These signs carry no digit flag, so unlike a trailing number they stay part of the word:
    // "hi!" is read as three letters, the last being i or l.
    case '!':
    case '|':
      return Letter(B('i') | B('l'));
    case '@':
      return Letter(B('a'));
    case '$':
      return Letter(B('s'));
    case '+':
      return Letter(B('t'));
    default:
      break;
  }
  // Tabs and line breaks lie below 0x20 too, so they are skipped and do not end a word.
  if (c < 0x20 || c == 0x7F) return {Kind::Invisible};
  return {Kind::Gap};  // blanks, punctuation, the other digits
}

// Accented Latin letters (U+00C0 to U+017F): their base letter; a blank for none.
Folded Latin(char32_t c) {
  // Indexed by c - 0xC0, so every position must be filled, with a blank where there is no base
  // letter. U+00E9 gives index 41, which is the e of the third row.
  static constexpr std::string_view kLatin1 =
      "aaaaaaaceeeeiiii"
      "dnooooo ouuuuy s"
      "aaaaaaaceeeeiiii"
      "dnooooo ouuuuy y";
  static constexpr std::string_view kExtendedA =
      "aaaaaaccccccccdd"
      "ddeeeeeeeeeegggg"
      "gggghhhhiiiiiiii"
      "ii  jjkkklllllll"
      "llllnnnnnnnnoooo"
      "oo  rrrrrrssssss"
      "ssttttttuuuuuuuu"
      "uuuuwwyyyzzzzzzs";
  if (c < 0x100) {
    char base = kLatin1[c - 0xC0];
    if (base == ' ') return {Kind::Break};
    // Capitals end at U+00DE; U+00DF, the sharp s, and all that follow in this block are small.
    return Letter(B(base), c < 0xDF);
  }
  char base = kExtendedA[c - 0x100];
  if (base == ' ') return {Kind::Break};
  // Capitals and small letters alternate; the run after U+0138 starts on an odd code.
  bool upper = (c <= 0x137 || (c >= 0x14A && c <= 0x177)) ? c % 2 == 0 : c % 2 == 1;
  // U+0178 is an even code in a stretch where odd codes count as capitals, so the parity rule
  // alone would take this capital Y for a small letter.
  if (c == 0x178) upper = true;
  return Letter(B(base), upper);
}

// A row of the table that Fold looks up by binary search. A new row must go in at its place by
// code, since the search can miss rows in a table that is out of order.
struct LookAlike {
  char32_t code;
  char letter;
  bool upper;
};

// Greek and Cyrillic letters drawn like Latin ones, sorted by code.
constexpr LookAlike kLookAlikes[] = {
    {0x0391, 'a', true},  {0x0392, 'b', true},  {0x0395, 'e', true},  {0x0396, 'z', true},
    {0x0397, 'h', true},  {0x0399, 'i', true},  {0x039A, 'k', true},  {0x039C, 'm', true},
    {0x039D, 'n', true},  {0x039F, 'o', true},  {0x03A1, 'p', true},  {0x03A4, 't', true},
    {0x03A5, 'y', true},  {0x03A7, 'x', true},  {0x03B1, 'a', false}, {0x03B2, 'b', false},
    {0x03B3, 'y', false}, {0x03B5, 'e', false}, {0x03B7, 'n', false}, {0x03B9, 'i', false},
    {0x03BA, 'k', false}, {0x03BC, 'u', false}, {0x03BD, 'v', false}, {0x03BF, 'o', false},
    {0x03C1, 'p', false}, {0x03C4, 't', false}, {0x03C5, 'u', false}, {0x03C7, 'x', false},
    {0x03C9, 'w', false}, {0x0401, 'e', true},  {0x0405, 's', true},  {0x0406, 'i', true},
    {0x0407, 'i', true},  {0x0408, 'j', true},  {0x0410, 'a', true},  {0x0412, 'b', true},
    {0x0415, 'e', true},  {0x041A, 'k', true},  {0x041C, 'm', true},  {0x041D, 'h', true},
    {0x041E, 'o', true},  {0x0420, 'p', true},  {0x0421, 'c', true},  {0x0422, 't', true},
    {0x0423, 'y', true},  {0x0425, 'x', true},  {0x0430, 'a', false}, {0x0432, 'b', false},
    {0x0433, 'r', false}, {0x0435, 'e', false}, {0x043A, 'k', false}, {0x043C, 'm', false},
    {0x043D, 'h', false}, {0x043E, 'o', false}, {0x043F, 'n', false}, {0x0440, 'p', false},
    {0x0441, 'c', false}, {0x0442, 't', false}, {0x0443, 'y', false}, {0x0445, 'x', false},
    {0x044C, 'b', false}, {0x0451, 'e', false}, {0x0455, 's', false}, {0x0456, 'i', false},
    {0x0457, 'i', false}, {0x0458, 'j', false}, {0x04BA, 'h', true},  {0x04BB, 'h', false},
    {0x04C0, 'l', true},  {0x04CF, 'l', false}, {0x0500, 'd', true},  {0x0501, 'd', false},
    {0x051A, 'q', true},  {0x051B, 'q', false}, {0x051C, 'w', true},  {0x051D, 'w', false},
};

// Combining marks are included, so an e followed by U+0301 reads as a plain e, just as the single
// character U+00E9 does through Latin.
bool IsInvisible(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
         c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xE0000 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x80 && c <= 0x9F);
}

// The blanks outside ASCII; the ordinary space never gets here, because Ascii already makes it a
// Gap.
bool IsBlank(char32_t c) {
  return c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F;
}

}  // namespace

LookAlikes::Folded LookAlikes::Fold(char32_t c) {
  if (c < 0x80) return Ascii(c);
  if (IsInvisible(c)) return {Kind::Invisible};
  if (IsBlank(c)) return {Kind::Gap};
  // The multiplication and division signs sit among the accented letters but are no letters; they
  // fall through to Break.
  if (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7) return Latin(c);
  // Full-width forms of the ASCII signs.
  if (c >= 0xFF01 && c <= 0xFF5E) return Ascii(c - 0xFEE0);
  // Circled letters.
  if (c >= 0x24B6 && c <= 0x24CF) return Letter(B(static_cast<char>('a' + (c - 0x24B6))), true);
  if (c >= 0x24D0 && c <= 0x24E9) return Letter(B(static_cast<char>('a' + (c - 0x24D0))));
  // The mathematical letters: bold, italic, script, ... each a run of 26 capitals and 26 small.
  if (c >= 0x1D400 && c <= 0x1D6A3) {
    // Each style takes 52 codes, capitals first. U+1D41A is at 26, so it is no capital, and 26 %
    // 26 = 0 makes it an a.
    const uint32_t at = (c - 0x1D400) % 52;
    return Letter(B(static_cast<char>('a' + at % 26)), at < 26);
  }
  const LookAlike* end = std::end(kLookAlikes);
  const LookAlike* found =
      std::lower_bound(std::begin(kLookAlikes), end, c,
                       [](const LookAlike& l, char32_t code) { return l.code < code; });
  // lower_bound gives the first row not below c, which may belong to another character: U+0411 has
  // no row and lands on U+0412, so the codes must be compared.
  if (found != end && found->code == c) return Letter(B(found->letter), found->upper);
  return {Kind::Break};
}
