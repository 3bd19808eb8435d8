/*
 * Reads dynamic values as booleans, text or numbers without trusting the stored kind. Stored
 * integers, and doubles read as doubles, are taken directly; other numeric reads go through ToText
 * and must consume the whole trimmed text. The helpers in data build on this for map entries: a
 * missing key, a wrong shape or an unparsable number ends as nullptr, an empty result or 0 rather
 * than an error.
 */
#include "common/DataValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string_view Trim(std::string_view text) {
  const char* spaces = " \t\r\n";
  size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(spaces);
  return text.substr(first, last - first + 1);
}

// Accepts only a whole integer that fits T: " +7 " gives 7, while "12a", "2.5" and, for 32 bits,
// "3000000000" give nullopt.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus sign, so it is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FloatingText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Whole numbers are written without a point or exponent, so a stored 3.0 becomes "3" and still
  // reads as an integer. Below 1e15 the cast to int64_t is exact.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<int64_t>(value));
  }
  char buffer[64];
  // Gives the shortest text that reads back as the same double. 1e15 comes out as "1e+15", which
  // the integer reads refuse.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "NaN";
  return std::string(buffer, end);
}

}  // namespace

std::optional<bool> DataValue::AsBool() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  return std::nullopt;
}

// Lists and maps give fixed placeholders, not their content. These and "True" or "False" do not
// parse as numbers, so the Read methods return 0 for them.
std::string DataValue::ToText() const {
  switch (kind()) {
    case Kind::Null:
      return "";
    case Kind::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
    case Kind::Integer:
      return std::to_string(std::get<int64_t>(value_));
    case Kind::Floating:
      return FloatingText(std::get<double>(value_));
    case Kind::Text:
      return std::get<std::string>(value_);
    case Kind::List:
      return "[list]";
    case Kind::Map:
      return "[map]";
  }
  return "";
}

std::optional<int32_t> DataValue::ParseInt32() const {
  if (const int64_t* i = std::get_if<int64_t>(&value_)) {
    // Out of range gives nullopt; the value is never cut down to 32 bits.
    if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*i);
  }
  return ParseInteger<int32_t>(ToText());
}

std::optional<int64_t> DataValue::ParseInt64() const {
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return *i;
  return ParseInteger<int64_t>(ToText());
}

std::optional<double> DataValue::ParseDouble() const {
  // Integers beyond 2^53 in size may be rounded here, as a double cannot hold all of them.
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  if (const double* d = std::get_if<double>(&value_)) return *d;
  const std::string whole = ToText();  // the text must outlive the view into it
  std::string_view text = Trim(whole);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace data {

// The map's transparent comparison lets the view be looked up without building a string. The
// pointer leads into the map and is good only while that entry exists.
const DataValue* Find(const DataMap& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

const DataMap* FindMap(const DataMap& map, std::string_view key) {
  const DataValue* value = Find(map, key);
  return value ? value->AsMap() : nullptr;
}

const DataList* FindList(const DataMap& map, std::string_view key) {
  const DataValue* value = Find(map, key);
  return value ? value->AsList() : nullptr;
}

DataMap MapOrEmpty(const DataMap& map, std::string_view key) {
  const DataMap* found = FindMap(map, key);
  return found ? *found : DataMap{};
}

std::string Text(const DataMap& map, std::string_view key) {
  const DataValue* value = Find(map, key);
  return value ? value->ToText() : std::string();
}

// A stored 0, an absent key and an unparsable value look the same here; use Find to tell them
// apart.
int32_t Int32(const DataMap& map, std::string_view key) {
  const DataValue* value = Find(map, key);
  return value ? value->ReadInt32() : 0;
}

int64_t Int64(const DataMap& map, std::string_view key) {
  const DataValue* value = Find(map, key);
  return value ? value->ReadInt64() : 0;
}

std::vector<std::string> TextList(const DataMap& map, std::string_view key) {
  std::vector<std::string> out;
  if (const DataList* list = FindList(map, key))
    for (const DataValue& v : *list) out.push_back(v.ToText());
  return out;
}

// An entry that does not parse becomes 0 instead of being left out, so positions match the source
// list.
std::vector<int32_t> IntList(const DataMap& map, std::string_view key) {
  std::vector<int32_t> out;
  if (const DataList* list = FindList(map, key))
    for (const DataValue& v : *list) out.push_back(v.ReadInt32());
  return out;
}

}  // namespace data
