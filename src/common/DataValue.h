#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class DataValue;

// Ordered list of dynamic values.
using DataList = std::vector<DataValue>;
// Map from text key to dynamic value.
using DataMap = std::map<std::string, DataValue, std::less<>>;

// A dynamic value as kept in the player's data, the remote settings and any cloud document:
// null, boolean, integer, floating number, text, list or map, nesting freely. Numbers are read
// by turning the value into decimal text and parsing it, never by assuming a stored width.
class DataValue {
 public:
  enum class Kind { Null, Boolean, Integer, Floating, Text, List, Map };

  DataValue() = default;
  DataValue(std::nullptr_t) {}
  DataValue(bool value) : value_(value) {}
  DataValue(int value) : value_(static_cast<int64_t>(value)) {}
  DataValue(long value) : value_(static_cast<int64_t>(value)) {}
  DataValue(long long value) : value_(static_cast<int64_t>(value)) {}
  DataValue(unsigned value) : value_(static_cast<int64_t>(value)) {}
  DataValue(double value) : value_(value) {}
  DataValue(float value) : value_(static_cast<double>(value)) {}
  DataValue(const char* value) : value_(std::string(value)) {}
  DataValue(std::string value) : value_(std::move(value)) {}
  DataValue(std::string_view value) : value_(std::string(value)) {}
  DataValue(DataList value) : value_(std::move(value)) {}
  DataValue(DataMap value) : value_(std::move(value)) {}

  // Which of the seven forms this value has.
  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsMap() const { return kind() == Kind::Map; }
  bool IsList() const { return kind() == Kind::List; }
  bool IsText() const { return kind() == Kind::Text; }

  // The map inside, or nullptr when this value is not really a map.
  const DataMap* AsMap() const { return std::get_if<DataMap>(&value_); }
  DataMap* AsMap() { return std::get_if<DataMap>(&value_); }
  // The list inside, or nullptr when this value is not really a list.
  const DataList* AsList() const { return std::get_if<DataList>(&value_); }
  DataList* AsList() { return std::get_if<DataList>(&value_); }
  // The text inside, or nullptr when this value is not text.
  const std::string* AsText() const { return std::get_if<std::string>(&value_); }
  // The boolean inside, or nullopt when this value is not a boolean.
  std::optional<bool> AsBool() const;

  // The value as decimal text ("True"/"False" for booleans, "" for null); the basis of every
  // numeric read.
  std::string ToText() const;
  // The value's text parsed as a 32-bit integer; nullopt when it is not integer text or out of
  // range.
  std::optional<int32_t> ParseInt32() const;
  // The value's text parsed as a 64-bit integer; nullopt when it does not parse.
  std::optional<int64_t> ParseInt64() const;
  // The value's text parsed as a floating number; nullopt when it does not parse.
  std::optional<double> ParseDouble() const;
  // A 32-bit amount: 0 when the value does not parse.
  int32_t ReadInt32() const { return ParseInt32().value_or(0); }
  // A 64-bit amount: 0 when the value does not parse.
  int64_t ReadInt64() const { return ParseInt64().value_or(0); }
  // A floating amount: 0 when the value does not parse.
  double ReadDouble() const { return ParseDouble().value_or(0.0); }

  // Raw access for the JSON conversion and tests.
  const std::variant<std::monostate, bool, int64_t, double, std::string, DataList, DataMap>& raw()
      const {
    return value_;
  }

  friend bool operator==(const DataValue& a, const DataValue& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, DataList, DataMap> value_;
};

// Helpers for reading nested values the tolerant way: wrongly shaped values count as absent.
namespace data {
// The value under key in map, or nullptr when absent.
const DataValue* Find(const DataMap& map, std::string_view key);
// The map under key, or nullptr when absent or not a map.
const DataMap* FindMap(const DataMap& map, std::string_view key);
// The list under key, or nullptr when absent or not a list.
const DataList* FindList(const DataMap& map, std::string_view key);
// A copy of the map under key, or an empty map when absent or not a map.
DataMap MapOrEmpty(const DataMap& map, std::string_view key);
// The text under key; empty when absent, the value's text form when not text.
std::string Text(const DataMap& map, std::string_view key);
// The 32-bit amount under key, 0 when absent or not numeric.
int32_t Int32(const DataMap& map, std::string_view key);
// The 64-bit amount under key, 0 when absent or not numeric.
int64_t Int64(const DataMap& map, std::string_view key);
// Every entry of the list under key as text; empty when there is no such list.
std::vector<std::string> TextList(const DataMap& map, std::string_view key);
// Every entry of the list under key read as a 32-bit amount; empty when there is no such list.
std::vector<int32_t> IntList(const DataMap& map, std::string_view key);
}  // namespace data
