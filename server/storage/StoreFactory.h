#pragma once

#include <memory>
#include <string>

#include "server/storage/DocumentStore.h"

// Options of the storage that the operator may change.
struct StoreOptions {
  bool sqliteFullSync = false;  // SQLite: sync every commit to disk (survives power loss)
  int postgresConnections = 8;  // PostgreSQL: connections kept open
};

// Opens the store an address names: "postgresql://..." (or "postgres://...") opens PostgreSQL,
// anything else is a SQLite file path. Returns nullptr and a message when it cannot.
std::unique_ptr<DocumentStore> OpenStore(const std::string& address, const StoreOptions& options,
                                         std::string* error);
