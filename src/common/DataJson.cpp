/*
 * Converts between DataValue trees and JSON. Trees already in memory are walked recursively with a
 * depth count, while text is read through parser events that ValueBuilder gathers on its own stack
 * of open containers. Strict and lenient reading share one path, Read; the lenient one first has
 * the text mended and then replaces what still cannot be kept with null, adding both kinds of
 * repair into one count. Failures come back as nullopt with a reason.
 */
#include "common/DataJson.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/FileText.h"
#include "common/JsonRepair.h"

namespace datajson {

namespace {

using Json = nlohmann::json;

// The depth is the level the value would have as a container, starting at 1. With a limit of 32, a
// list at level 33 turns into null, but a number inside a level 32 list is still written, since
// only containers are checked.
nlohmann::json ToJsonAt(const DataValue& value, int depth) {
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
      if (depth > kMaxDepth) return nullptr;
      nlohmann::json array = nlohmann::json::array();
      for (const DataValue& item : *value.AsList()) array.push_back(ToJsonAt(item, depth + 1));
      return array;
    }
    case DataValue::Kind::Map: {
      if (depth > kMaxDepth) return nullptr;
      nlohmann::json object = nlohmann::json::object();
      for (const auto& [key, item] : *value.AsMap()) object[key] = ToJsonAt(item, depth + 1);
      return object;
    }
  }
  return nullptr;
}

DataValue FromJsonAt(const nlohmann::json& json, int depth) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = json.get<uint64_t>();
      // The library gives non-negative integers it has parsed as unsigned, so ordinary ones come
      // through here. 9223372036854775807 stays an integer; one more no longer fits int64_t and
      // becomes a double, which may round.
      if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
      return static_cast<double>(u);
    }
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      if (depth > kMaxDepth) return DataValue();
      DataList list;
      list.reserve(json.size());
      for (const auto& item : json) list.push_back(FromJsonAt(item, depth + 1));
      return list;
    }
    case nlohmann::json::value_t::object: {
      if (depth > kMaxDepth) return DataValue();
      DataMap map;
      for (auto it = json.begin(); it != json.end(); ++it)
        map.insert_or_assign(it.key(), FromJsonAt(*it, depth + 1));
      return map;
    }
    // Null arrives here, and so do binary and discarded values, which DataValue has no form for.
    default:
      return DataValue();
  }
}

// Builds values from the parser's events with a stack of its own (the parser keeps none on the
// thread's stack either). A map or list deeper than the limit fails the read, or in the lenient
// form is skipped whole and read as null.
class ValueBuilder {
 public:
  ValueBuilder(bool lenient) : lenient_(lenient) {}

  bool null() { return Add(DataValue()); }
  bool boolean(bool value) { return Add(DataValue(value)); }
  bool number_integer(Json::number_integer_t value) {
    return Add(DataValue(static_cast<int64_t>(value)));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value <= static_cast<uint64_t>(INT64_MAX))
      return Add(DataValue(static_cast<int64_t>(value)));
    return Add(DataValue(static_cast<double>(value)));
  }
  bool number_float(Json::number_float_t value, const Json::string_t&) {
    if (!std::isfinite(value)) {
      if (!lenient_) return Fail("a number is beyond the floating range");
      ++repaired_;
      return Add(DataValue());
    }
    return Add(DataValue(static_cast<double>(value)));
  }
  bool string(Json::string_t& value) { return Add(DataValue(std::move(value))); }
  bool binary(Json::binary_t&) { return Add(DataValue()); }
  bool start_object(std::size_t) { return Open(DataValue(DataMap{})); }
  bool key(Json::string_t& value) {
    // While a container is being skipped, the top frame is still its parent, whose key waits for
    // the null that will stand in for the container. Keys from inside the skipped part must not
    // overwrite it.
    if (skipping_ == 0) frames_.back().key = std::move(value);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(DataValue(DataList{})); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    // The first reason is kept. Returning false makes the parser stop, here and in the other
    // events.
    if (error_.empty()) error_ = "not valid JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

  std::optional<DataValue> Result() {
    // The root counts only once it is complete. It is moved out, so the result can be taken once.
    if (!error_.empty() || !done_) return std::nullopt;
    return std::move(root_);
  }
  const std::string& error() const { return error_; }
  int repaired() const { return repaired_; }

 private:
  struct Frame {
    DataValue container;
    std::string key;
  };

  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // Puts a finished value where it belongs: it becomes the root when nothing is open, otherwise it
  // goes under the pending key of the innermost map or at the end of the innermost list. When a
  // key is repeated in a map, the last value wins. Inside a skipped container values are dropped,
  // yet true is returned so that parsing goes on.
  bool Add(DataValue value) {
    if (skipping_ > 0) return true;
    if (frames_.empty()) {
      root_ = std::move(value);
      done_ = true;
      return true;
    }
    Frame& top = frames_.back();
    if (DataMap* map = top.container.AsMap()) {
      map->insert_or_assign(std::move(top.key), std::move(value));
      top.key.clear();
    } else {
      top.container.AsList()->push_back(std::move(value));
    }
    return true;
  }

  bool Open(DataValue container) {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    // The stack size is the number of containers already open, so with 32 open the next one would
    // be level 33 and is refused or skipped.
    if (static_cast<int>(frames_.size()) >= kMaxDepth) {
      if (!lenient_) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
      ++repaired_;
      // Counts the skipped container itself. For "[[1],2]" starting at this point the count goes
      // 1, 2, 1, 0, and the whole of it is one repair.
      skipping_ = 1;
      return true;
    }
    frames_.push_back(Frame{std::move(container), {}});
    return true;
  }

  bool Close() {
    if (skipping_ > 0) {
      // Zero means the outermost skipped container has just closed. The count must be zero before
      // Add is called, or Add would drop this null too.
      if (--skipping_ == 0) return Add(DataValue());
      return true;
    }
    DataValue done = std::move(frames_.back().container);
    // The frame is popped before Add so that the finished container is attached to its parent
    // rather than to itself.
    frames_.pop_back();
    return Add(std::move(done));
  }

  bool lenient_;
  std::vector<Frame> frames_;
  int skipping_ = 0;  // the depth inside a skipped map or list
  DataValue root_;
  bool done_ = false;
  int repaired_ = 0;
  std::string error_;
};

std::optional<DataValue> Read(std::string_view text, bool lenient, int* repaired,
                              std::string* error) {
  // The JSON library takes a zero byte for the end of the text; a text holding one is not JSON
  // (inside a string the lenient form has mended it already).
  if (text.find('\0') != std::string_view::npos) {
    if (error) *error = "not valid JSON (a zero byte)";
    return std::nullopt;
  }
  ValueBuilder builder(lenient);
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
  std::optional<DataValue> value = ok ? builder.Result() : std::nullopt;
  if (!value && error) *error = builder.error().empty() ? "not valid JSON" : builder.error();
  // Added, not assigned: ReadLeniently has already stored the count of mended text there.
  if (repaired) *repaired += builder.repaired();
  return value;
}

}  // namespace

nlohmann::json ToJson(const DataValue& value) {
  return ToJsonAt(value, 1);
}

DataValue FromJson(const nlohmann::json& json) {
  return FromJsonAt(json, 1);
}

std::string ToText(const DataValue& value) {
  // JSON has no form for NaN or infinity, so the library writes such numbers as null.
  return ToJson(value).dump();
}

std::optional<DataValue> Parse(std::string_view text, std::string* error) {
  return Read(text, false, nullptr, error);
}

std::optional<DataValue> ReadLeniently(std::string_view text, int* repaired, std::string* error,
                                       size_t maxBytes) {
  if (repaired) *repaired = 0;
  // Checked before mending, so an overlong text is never scanned or copied.
  if (text.size() > maxBytes) {
    if (error) *error = "longer than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  int mended = 0;
  std::optional<std::string> mendedText = jsonrepair::Mend(text, &mended);
  if (repaired) *repaired = mended;
  // Mend gives no text when nothing needed changing, and the original is then read without a copy.
  // The mended text has to live until Read returns, because Read works on a view of it.
  return Read(mendedText ? std::string_view(*mendedText) : text, true, repaired, error);
}

std::optional<DataMap> ReadObjectFile(const std::string& path, std::string* error) {
  FileText file = ReadFileText(path, kMaxTextBytes);
  if (!file.read()) {
    // The file's error already begins with the path, unlike the parse reason below.
    if (error) *error = "cannot read " + file.error;
    return std::nullopt;
  }
  std::string reason;
  std::optional<DataValue> parsed = ReadLeniently(file.text, nullptr, &reason);
  if (!parsed || !parsed->AsMap()) {
    if (error) *error = parsed ? path + " is not a JSON object" : path + ": " + reason;
    return std::nullopt;
  }
  return std::move(*parsed->AsMap());
}

}  // namespace datajson
