#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/DataValue.h"

// Lossless conversion between dynamic values and JSON (integers stay exact 64-bit integers,
// floating numbers stay floating, maps and lists nest).
namespace datajson {
// The value as a JSON document.
nlohmann::json ToJson(const DataValue& value);
// The JSON document as a value; integers beyond 64 bits become floating numbers.
DataValue FromJson(const nlohmann::json& json);
// The value as compact JSON text.
std::string ToText(const DataValue& value);
// The JSON text as a value; nullopt (and the parser's message in error) when it is not JSON.
std::optional<DataValue> Parse(std::string_view text, std::string* error = nullptr);
// A JSON file holding one object, as a map; nullopt (with the reason in error) when the file
// cannot be read or holds something else.
std::optional<DataMap> ReadObjectFile(const std::string& path, std::string* error = nullptr);
}  // namespace datajson
