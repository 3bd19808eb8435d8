#include "server/accounts/StoredJson.h"

#include <chrono>

#include "common/DataJson.h"

namespace storedjson {

std::optional<DataMap> Decode(const StoredDocument& document) {
  std::optional<DataValue> value = datajson::Parse(document.body);
  if (!value || !value->AsMap()) return std::nullopt;
  return std::move(*value->AsMap());
}

std::string Encode(const DataMap& map) {
  return datajson::ToText(map);
}

int64_t NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace storedjson
