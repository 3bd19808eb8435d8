// libFuzzer target for the game's reader of documents, cached copies and files: any bytes must
// either be refused with a reason or read to a value the game can use and write back: no map or
// list deeper than the limit, only finite numbers, only well-formed UTF-8 in texts and keys, and
// a value that writes to text the strict reader reads back the same. The strict reader agrees
// with the JSON library wherever, on a text without a zero byte, the library reads a text within
// the depth limit, and whatever the strict reader takes the lenient one reads the same without
// mending anything. Never a crash, a hang or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/DataJson.h"
#include "common/Utf8.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Walks the value without recursion, checking what the game relies on.
void CheckClean(const DataValue& root) {
  std::vector<std::pair<const DataValue*, int>> pending{{&root, 0}};
  while (!pending.empty()) {
    auto [value, depth] = pending.back();
    pending.pop_back();
    if (const std::string* text = value->AsText()) Require(utf8::IsValid(*text));
    if (value->kind() == DataValue::Kind::Floating)
      Require(std::isfinite(std::get<double>(value->raw())));
    if (const DataList* list = value->AsList()) {
      Require(depth + 1 <= datajson::kMaxDepth);
      for (const DataValue& item : *list) pending.push_back({&item, depth + 1});
    }
    if (const DataMap* map = value->AsMap()) {
      Require(depth + 1 <= datajson::kMaxDepth);
      for (const auto& [key, item] : *map) {
        Require(utf8::IsValid(key));
        pending.push_back({&item, depth + 1});
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  int repaired = -1;
  std::string error;
  std::optional<DataValue> lenient = datajson::ReadLeniently(text, &repaired, &error);
  Require(repaired >= 0);
  if (lenient) {
    CheckClean(*lenient);
    std::string written = datajson::ToText(*lenient);
    Require(datajson::Parse(written) == lenient);
  } else {
    Require(!error.empty());
  }

  error.clear();
  std::optional<DataValue> strict = datajson::Parse(text, &error);
  if (strict) {
    CheckClean(*strict);
    Require(lenient == strict && repaired == 0);
  } else {
    Require(!error.empty());
  }

  // The library stops at a zero byte, which the game's readers refuse.
  if (text.find('\0') != std::string_view::npos) return 0;
  nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
  if (!library.is_discarded()) {
    if (strict) {
      Require(datajson::FromJson(library) == *strict);
    } else {
      Require(error.find("deeper") != std::string::npos);
    }
  }
  return 0;
}
