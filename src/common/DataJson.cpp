#include "common/DataJson.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace datajson {

nlohmann::json ToJson(const DataValue& value) {
  switch (value.kind()) {
    case DataValue::Kind::Null:
      return nullptr;
    case DataValue::Kind::Boolean:
      return std::get<bool>(value.raw());
    case DataValue::Kind::Integer:
      return std::get<int64_t>(value.raw());
    case DataValue::Kind::Floating:
      return std::get<double>(value.raw());
    case DataValue::Kind::Text:
      return std::get<std::string>(value.raw());
    case DataValue::Kind::List: {
      nlohmann::json array = nlohmann::json::array();
      for (const DataValue& item : *value.AsList()) array.push_back(ToJson(item));
      return array;
    }
    case DataValue::Kind::Map: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& [key, item] : *value.AsMap()) object[key] = ToJson(item);
      return object;
    }
  }
  return nullptr;
}

DataValue FromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = json.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
      return static_cast<double>(u);
    }
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      DataList list;
      list.reserve(json.size());
      for (const auto& item : json) list.push_back(FromJson(item));
      return list;
    }
    case nlohmann::json::value_t::object: {
      DataMap map;
      for (auto it = json.begin(); it != json.end(); ++it) map.emplace(it.key(), FromJson(*it));
      return map;
    }
    default:
      return DataValue();
  }
}

std::string ToText(const DataValue& value) {
  return ToJson(value).dump();
}

std::optional<DataValue> Parse(std::string_view text, std::string* error) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  return FromJson(json);
}

std::optional<DataMap> ReadObjectFile(const std::string& path, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string reason;
  std::optional<DataValue> parsed = Parse(text.str(), &reason);
  if (!parsed || !parsed->AsMap()) {
    if (error) *error = parsed ? path + " is not a JSON object" : path + ": " + reason;
    return std::nullopt;
  }
  return *parsed->AsMap();
}

}  // namespace datajson
