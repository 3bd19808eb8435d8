#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Checks and cleaning of UTF-8 text that came from outside (a document, a file, a player).
namespace utf8 {
// The length of the well-formed character starting at text[at] (1 to 4 bytes: no overlong
// form, no surrogate, nothing past U+10FFFF), or 0 when the bytes there are not one.
size_t CharacterAt(std::string_view text, size_t at);
// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);
// True for the control characters: U+0000 to U+001F, U+007F and U+0080 to U+009F.
bool IsControl(char32_t code);
// The text fit to be shown, logged and sent: bytes that are not well-formed UTF-8 and control
// characters are dropped, blanks at both ends removed, and it is cut at a character boundary to
// at most maxBytes bytes and maxCharacters characters.
std::string Clean(std::string_view text, size_t maxBytes, size_t maxCharacters = std::string::npos);
}  // namespace utf8
