#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "server/storage/DocumentStore.h"

struct sqlite3;
struct sqlite3_stmt;

// Documents in one SQLite file: WAL journal, each write a single statement in its own
// transaction. One connection serves every thread in turn (SQLite writes one at a time anyway).
class SqliteStore : public DocumentStore {
 public:
  // Opens (and creates) the file; nullptr and a message when it cannot.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, bool fullSync,
                                           std::string* error);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  StoreRead Get(std::string_view collection, std::string_view id) override;
  StoreWrite Put(std::string_view collection, std::string_view id, std::string_view body,
                 WriteCondition condition) override;
  StoreWrite Remove(std::string_view collection, std::string_view id,
                    WriteCondition condition) override;
  bool Healthy() override;
  std::string Kind() const override { return "sqlite"; }

 private:
  SqliteStore() = default;
  bool Prepare(std::string* error);
  std::string LastError() const;

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAt_ = nullptr;
};
