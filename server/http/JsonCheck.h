#pragma once

#include <string>
#include <string_view>

// A fast check that a text is a JSON object the game reads back exactly as it was written,
// without building any values: well-formed (the number grammar, no byte-order mark, nesting no
// deeper than a limit), numbers within the floating range, whole numbers within 64 bits, strings
// of valid UTF-8 with no lone surrogate escapes, and no field named twice in one object. Every
// body the server stores passes it, so a stored document always parses again.
namespace jsoncheck {
// True when text is a JSON object; otherwise false and why.
bool IsObject(std::string_view text, int maxDepth, std::string* error);
}  // namespace jsoncheck
