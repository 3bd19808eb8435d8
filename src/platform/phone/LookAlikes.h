#pragma once

#include <cstdint>

// What one character of a checked text stands for, as the word filter sees it: the letters it
// may be read as (look-alikes from other alphabets, digits and symbols folded onto a to z),
// whether it is written as a capital, and whether it separates words or is not seen at all.
class LookAlikes {
 public:
  enum class Kind : uint8_t {
    Letter,     // stands for one or more of the letters a to z
    Gap,        // a blank or punctuation: ends a word, but spelled-out letters may run across it
    Break,      // any other visible sign: ends a word and nothing runs across it
    Invisible,  // not seen on screen (zero-width characters, joiners, combining marks): skipped
  };
  struct Folded {
    Kind kind = Kind::Break;
    uint32_t letters = 0;  // bit 0 is a, bit 25 is z
    bool upper = false;    // written as a capital
    bool digit = false;    // a digit read as a letter ("sh1t")
  };

  // How the filter reads the character with this code.
  static Folded Fold(char32_t code);
  // The bit of a letter a to z.
  static constexpr uint32_t Bit(char letter) { return 1u << (letter - 'a'); }
};
