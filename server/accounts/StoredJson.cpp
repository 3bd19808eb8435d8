/*
 * Converts account records to and from stored JSON text and supplies the clock and renewal
 * interval for their times.
 */
#include "server/accounts/StoredJson.h"

#include <algorithm>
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

int64_t NowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t RenewEvery(int64_t lifetimeSeconds) {
  // 90 days gives 972000 seconds, capped to 86400; one hour gives 450.
  return std::min<int64_t>(24 * 3600, lifetimeSeconds / 8);
}

}  // namespace storedjson
