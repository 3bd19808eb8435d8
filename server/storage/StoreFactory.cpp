/*
 * Chooses a store by the address's prefix and leaves opening and its errors to that store; an
 * empty address is refused first, as SQLite would take it for a temporary database.
 */
#include "server/storage/StoreFactory.h"

#include "server/storage/PostgresStore.h"
#include "server/storage/SqliteStore.h"

std::unique_ptr<DocumentStore> OpenStore(const std::string& address, const StoreOptions& options,
                                         std::string* error) {
  if (address.empty()) {
    if (error) *error = "no database given";
    return nullptr;
  }
  if (address.starts_with("postgresql://") || address.starts_with("postgres://")) {
    return PostgresStore::Open(address, options.postgresConnections, error);
  }
  return SqliteStore::Open(address, options.sqliteFullSync, error);
}
