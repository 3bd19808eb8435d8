#pragma once

#include <optional>
#include <string>
#include <string_view>

// Mending of JSON text read from outside, one value at a time, so that what cannot be read in
// one string or number does not stop the rest of a document from being read. The structure is
// left as it is: text that is not JSON stays not JSON.
namespace jsonrepair {
// The text with, inside every string, bytes that are not well-formed UTF-8, raw control
// characters, escapes that name no character (a lone surrogate, "\x") replaced by U+FFFD, and
// every number beyond the floating range replaced by null; nullopt when nothing needed mending.
// repaired (when given) is set to how many strings and numbers were mended.
std::optional<std::string> Mend(std::string_view text, int* repaired = nullptr);
}  // namespace jsonrepair
