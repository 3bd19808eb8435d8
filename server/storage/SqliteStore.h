#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/DocumentStore.h"

struct sqlite3;
struct sqlite3_stmt;

// Documents in one SQLite file: WAL journal. One connection writes (SQLite writes one at a time
// anyway) on a thread of its own, in group commits: the writes that arrive while a group is being
// committed wait in a queue, and the writer commits all of them in the next transaction (each
// write still gets its own answer, given once the transaction holding it has committed); a write
// alone commits on its own. One thread keeps the connection's pages in one core's caches. Reads use
// a small pool of their own connections, so they never wait for a write; a background thread moves
// the journal into the database file (checkpoints), so no write waits for that disk sync.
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
  struct PendingWrite;
  SqliteStore() = default;
  bool Prepare(std::string* error);
  std::string LastError() const;
  std::unique_ptr<Reader> AcquireReader();
  void ReleaseReader(std::unique_ptr<Reader> reader);
  void CheckpointLoop();
  // Queues a write and returns once a group holding it has committed.
  StoreWrite Submit(PendingWrite& write);
  // The writing thread: takes what is queued and commits it, group after group.
  void WriterLoop();
  // Commits a group of writes on the writing connection.
  void CommitGroup(const std::vector<PendingWrite*>& group);
  // Runs one write's statement on the writing connection (inside or outside a transaction).
  StoreWrite RunOne(const PendingWrite& write);
  bool Exec(sqlite3_stmt* statement);

  std::filesystem::path path_;
  // The queue of writes for the writing thread, which alone uses the writing connection.
  static constexpr size_t kLargestGroup = 64;
  // How long the writing thread looks for more work, and a writer for its answer, before
  // sleeping: waking a thread costs more than a group takes.
  static constexpr std::chrono::microseconds kSpinTime{100};
  static constexpr std::chrono::microseconds kAnswerSpin{200};
  std::mutex queueMutex_;
  std::condition_variable workArrived_;
  std::vector<PendingWrite*> queue_;
  std::atomic<size_t> queued_{0};
  bool writerStopping_ = false;
  std::thread writer_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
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
