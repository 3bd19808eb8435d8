#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/DocumentStore.h"
#include "server/storage/WriterLock.h"

struct sqlite3;
struct sqlite3_stmt;

// Documents in one SQLite file: WAL journal, each write a single statement in its own
// transaction. One connection writes (SQLite writes one at a time anyway); reads use a small
// pool of their own connections, so they never wait for a write; a background thread moves the
// journal into the database file (checkpoints), so no write waits for that disk sync.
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
  struct Reader;
  SqliteStore() = default;
  bool Prepare(std::string* error);
  std::string LastError() const;
  std::unique_ptr<Reader> AcquireReader();
  void ReleaseReader(std::unique_ptr<Reader> reader);
  void CheckpointLoop();

  std::filesystem::path path_;
  WriterLock mutex_;  // the writing connection
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAt_ = nullptr;

  static constexpr int kMaxReaders = 16;
  std::mutex readersMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<Reader>> readers_;
  int openReaders_ = 0;

  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};
