#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/DataValue.h"

// Lossless conversion between dynamic values and JSON (integers stay exact 64-bit integers,
// floating numbers stay floating, maps and lists nest). Reading never recurses, so no text can
// exhaust a thread's stack, and never nests values deeper than kMaxDepth.
namespace datajson {
// The deepest nesting read: the outermost map or list is at depth 1. The server stores no
// document nested deeper, so whatever the game reads it can write back.
constexpr int kMaxDepth = 32;
// The longest text the lenient reader takes (a stored document is at most 1 MB).
constexpr size_t kMaxTextBytes = size_t{4} << 20;

// The value as a JSON document; values nested deeper than kMaxDepth are written as null.
nlohmann::json ToJson(const DataValue& value);
// The JSON document as a value; integers beyond 64 bits become floating numbers, values nested
// deeper than kMaxDepth become null.
DataValue FromJson(const nlohmann::json& json);
// The value as compact JSON text.
std::string ToText(const DataValue& value);
// The JSON text as a value; nullopt (and why in error) when it is not JSON or nests deeper than
// kMaxDepth. Integers beyond 64 bits become floating numbers.
std::optional<DataValue> Parse(std::string_view text, std::string* error = nullptr);
// Text from outside (a document, a cached copy, a file) read so that one bad value does not lose
// the rest: a map or list nested deeper than kMaxDepth reads as null, a number beyond the
// floating range as null, and the characters of a text that are not well-formed UTF-8 (raw
// control characters, lone surrogates, bad escapes) as U+FFFD. repaired (when given) counts the
// values so mended. nullopt (and why in error) when the text is longer than maxBytes or its
// structure is not JSON.
std::optional<DataValue> ReadLeniently(std::string_view text, int* repaired = nullptr,
                                       std::string* error = nullptr,
                                       size_t maxBytes = kMaxTextBytes);
// A JSON file holding one object, read leniently, as a map; nullopt (with the reason in error)
// when the file is missing, is not a regular file of at most kMaxTextBytes, or holds something
// else.
std::optional<DataMap> ReadObjectFile(const std::string& path, std::string* error = nullptr);
}  // namespace datajson
