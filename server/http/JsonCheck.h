#pragma once

#include <string>
#include <string_view>

// A fast check that a text is well-formed JSON (UTF-8 strings, the number grammar, nesting no
// deeper than a limit) whose top level is an object, without building any values. Whole writes
// of documents whose content the rules never look at are checked this way.
namespace jsoncheck {
// True when text is a JSON object; otherwise false and why.
bool IsObject(std::string_view text, int maxDepth, std::string* error);
}  // namespace jsoncheck
