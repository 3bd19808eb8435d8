#pragma once

#include <optional>
#include <string>

#include "common/DataValue.h"
#include "server/storage/DocumentStore.h"

// The accounts' own records are small JSON maps in collections whose names begin with "_",
// which the documents API never serves.
namespace storedjson {
// The map stored in a document, nullopt when it is not a JSON object.
std::optional<DataMap> Decode(const StoredDocument& document);
// A map as the text to store.
std::string Encode(const DataMap& map);
// Seconds since 1970 now.
int64_t NowSeconds();
// Milliseconds since 1970 now.
int64_t NowMillis();
// How often a token used again writes down its use: an eighth of its lifetime, at most a day.
int64_t RenewEvery(int64_t lifetimeSeconds);
}  // namespace storedjson
