/*
 * Stores versioned documents in SQLite and turns calls from many threads into work for one writing
 * thread. Put and Remove describe the change in a PendingWrite on their own stack, and Submit
 * queues its address and blocks until WriterLoop has run it through CommitGroup and RunOne and
 * marked it done. Get borrows a connection from the reader pool and gives it back after one
 * lookup. CheckpointLoop has a connection of its own and meets the others only through the file.
 * Open starts both threads last, once the table and statements exist, and the destructor stops
 * them first, the writer before the checkpointer.
 */
#include "server/storage/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/storage/StoreClock.h"

namespace {

// Resets a statement when leaving a scope, whatever happened.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementScope() {
    // An unfinished statement would keep its transaction open, and bindings left behind could
    // point at memory that is gone (the body is bound without a copy).
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A view need not end in a null, so its length is passed, and SQLite takes a copy, so the view
  // may die before the statement does.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Frames in the journal above which the checkpointer waits for a quiet moment to start the
// journal afresh (4096 pages, 16 MiB), so a steady stream of writes cannot grow it forever.
constexpr int kRestartFrames = 4096;

sqlite3* OpenConnection(const std::filesystem::path& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle: its message is read before the close, and the
    // handle has to be closed all the same.
    if (error) *error = "cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "?");
    sqlite3_close(db);
    return nullptr;
  }
  // A lock held by another connection is retried for up to five seconds before a call fails as
  // busy.
  sqlite3_busy_timeout(db, 5000);
  return db;
}

}  // namespace

// A connection that only reads, with its statement.
struct SqliteStore::Reader {
  ~Reader() {
    sqlite3_finalize(get);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, bool fullSync,
                                               std::string* error) {
  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->path_ = path;
  store->db_ = OpenConnection(path, error);
  if (!store->db_) return nullptr;
  // Checkpoints run on their own thread (wal_autocheckpoint off for the writer).
  std::string setup = std::string(
                          "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                          " PRAGMA synchronous=") +
                      (fullSync ? "FULL" : "NORMAL") +
                      ";"
                      "CREATE TABLE IF NOT EXISTS documents ("
                      " collection TEXT NOT NULL, id TEXT NOT NULL,"
                      " version INTEGER NOT NULL, body TEXT NOT NULL,"
                      " PRIMARY KEY (collection, id)) WITHOUT ROWID;";
  char* message = nullptr;
  // In WAL mode NORMAL leaves out the sync at each commit, so a power cut can lose the latest
  // commits without damaging the file; FULL syncs the journal every time.
  if (sqlite3_exec(store->db_, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = "cannot set up " + path.string() + ": " + (message ? message : "?");
    sqlite3_free(message);
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  store->writer_ = std::thread([raw = store.get()] { raw->WriterLoop(); });
  store->checkpointer_ = std::thread([raw = store.get()] { raw->CheckpointLoop(); });
  return store;
}

void SqliteStore::CheckpointLoop() {
  sqlite3* db = OpenConnection(path_, nullptr);
  if (!db) return;
  std::unique_lock lock(checkpointMutex_);
  while (!stopping_) {
    checkpointWake_.wait_for(lock, std::chrono::milliseconds(50));
    // The lock is let go during the checkpoint so the destructor can set stopping_ at once; a
    // notification missed meanwhile costs nothing, as the loop reads the flag again under the lock
    // before it waits.
    lock.unlock();
    int frames = 0, copied = 0;
    // A passive checkpoint copies what it can without waiting for readers or the writer; frames is
    // the journal's length and copied how much of it is in the database file.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    // With 5000 frames all copied the journal restarts; with 5000 and 4200 something still holds
    // back the rest, so a later round tries again.
    if (frames > kRestartFrames && copied == frames) {
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    lock.lock();
  }
  lock.unlock();
  // The destructor has joined the writer by now, so no commit follows and the journal can be cut
  // to nothing.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_close(db);
}

std::unique_ptr<SqliteStore::Reader> SqliteStore::AcquireReader() {
  {
    std::unique_lock lock(readersMutex_);
    readerFree_.wait(lock, [this] { return !readers_.empty() || openReaders_ < kMaxReaders; });
    if (!readers_.empty()) {
      auto reader = std::move(readers_.back());
      readers_.pop_back();
      return reader;
    }
    // The slot is counted before the connection opens, so the limit holds while several threads
    // open theirs outside the lock.
    ++openReaders_;
  }
  auto reader = std::make_unique<Reader>();
  reader->db = OpenConnection(path_, nullptr);
  if (!reader->db ||
      sqlite3_prepare_v3(reader->db,
                         "SELECT body, version FROM documents WHERE collection = ?1 AND id = ?2",
                         -1, SQLITE_PREPARE_PERSISTENT, &reader->get, nullptr) != SQLITE_OK) {
    std::lock_guard lock(readersMutex_);
    --openReaders_;
    readerFree_.notify_one();
    return nullptr;
  }
  return reader;
}

void SqliteStore::ReleaseReader(std::unique_ptr<Reader> reader) {
  // openReaders_ stays as it is, because an idle reader keeps its slot. The statement must already
  // be reset, or its read transaction would stay open in the pool.
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(reader));
  readerFree_.notify_one();
}

bool SqliteStore::Prepare(std::string* error) {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
  // RETURNING yields a row only when something was written, which is how RunOne tells a refused
  // condition from a success. An existing row's new version is the larger of its old one plus 1
  // and the clock: 500 becomes 900 at clock 900 but 501 at clock 400, so it rises even when the
  // clock steps back.
  const Entry entries[] = {
      {&upsert_,
       "INSERT INTO documents (collection, id, version, body) VALUES (?1, ?2, ?3, ?4)"
       " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body,"
       " version = MAX(documents.version + 1, excluded.version) RETURNING version"},
      {&insert_,
       "INSERT INTO documents (collection, id, version, body) VALUES (?1, ?2, ?3, ?4)"
       " ON CONFLICT (collection, id) DO NOTHING RETURNING version"},
      {&update_,
       "UPDATE documents SET body = ?4, version = MAX(version + 1, ?3)"
       " WHERE collection = ?1 AND id = ?2 AND version = ?5 RETURNING version"},
      {&remove_, "DELETE FROM documents WHERE collection = ?1 AND id = ?2"},
      {&removeAt_, "DELETE FROM documents WHERE collection = ?1 AND id = ?2 AND version = ?3"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const Entry& entry : entries) {
    if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement,
                           nullptr) != SQLITE_OK) {
      if (error) *error = "cannot prepare a statement: " + LastError();
      return false;
    }
  }
  return true;
}

// Joining the writer first lets it answer the writes still queued; only with both threads gone may
// the statements and their connection be freed. No other call may be running by then.
SqliteStore::~SqliteStore() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(queueMutex_);
      writerStopping_ = true;
    }
    workArrived_.notify_one();
    writer_.join();
  }
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(checkpointMutex_);
      stopping_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
  }
  readers_.clear();
  for (sqlite3_stmt* statement :
       {upsert_, insert_, update_, remove_, removeAt_, begin_, commit_, rollback_}) {
    sqlite3_finalize(statement);
  }
  if (db_) sqlite3_close(db_);
}

std::string SqliteStore::LastError() const {
  return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

StoreRead SqliteStore::Get(std::string_view collection, std::string_view id) {
  StoreRead read;
  std::unique_ptr<Reader> reader = AcquireReader();
  if (!reader) {
    read.error = "cannot open a reading connection to " + path_.string();
    return read;
  }
  {
    StatementScope scope(reader->get);
    BindText(reader->get, 1, collection);
    BindText(reader->get, 2, id);
    int rc = sqlite3_step(reader->get);
    if (rc == SQLITE_ROW) {
      // The text is fetched before its size, as SQLite asks, and copied at once because the next
      // step or reset takes the pointer away.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(reader->get, 0));
      int size = sqlite3_column_bytes(reader->get, 0);
      read.document = StoredDocument{std::string(text ? text : "", static_cast<size_t>(size)),
                                     sqlite3_column_int64(reader->get, 1)};
      read.ok = true;
    } else if (rc == SQLITE_DONE) {
      // A document that is not there is an answer, not a failure.
      read.ok = true;
    } else {
      read.error = std::string("read failed: ") + sqlite3_errmsg(reader->db);
    }
  }
  ReleaseReader(std::move(reader));
  return read;
}

// One write waiting for its group: what it writes and, once done, its answer.
struct SqliteStore::PendingWrite {
  bool remove = false;
  // These view the caller's memory, which lasts because Submit does not return before the answer.
  std::string_view collection, id, body;
  WriteCondition condition;
  StoreWrite result;
  // Told to its writer alone: the writing thread sets done under the mutex and notifies before
  // letting go of it, and the writer takes the mutex before leaving, so the writing thread never
  // touches a write whose writer has gone.
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::atomic<bool> ready{false};  // done, for a look without the mutex
};

StoreWrite SqliteStore::Put(std::string_view collection, std::string_view id, std::string_view body,
                            WriteCondition condition) {
  PendingWrite write;
  write.collection = collection;
  write.id = id;
  write.body = body;
  write.condition = condition;
  return Submit(write);
}

StoreWrite SqliteStore::Remove(std::string_view collection, std::string_view id,
                               WriteCondition condition) {
  if (condition.kind == WriteCondition::Kind::Absent) {
    StoreWrite write;
    write.status = StoreWrite::Status::Conflict;
    return write;
  }
  PendingWrite write;
  write.remove = true;
  write.collection = collection;
  write.id = id;
  write.condition = condition;
  return Submit(write);
}

StoreWrite SqliteStore::Submit(PendingWrite& write) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(&write);
    // Mirrors the queue's size so WriterLoop can watch for work without the lock.
    queued_.store(queue_.size(), std::memory_order_release);
  }
  workArrived_.notify_one();
  // A group takes tens of microseconds: look for the answer a little while before sleeping,
  // giving the core to any other thread that wants it (the writing thread first of all) meanwhile.
  auto until = std::chrono::steady_clock::now() + kAnswerSpin;
  while (!write.ready.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  // ready only ends the spinning; done, tested under the mutex, is what allows the result to be
  // read.
  std::unique_lock lock(write.mutex);
  write.answered.wait(lock, [&write] { return write.done; });
  return write.result;
}

void SqliteStore::WriterLoop() {
  std::vector<PendingWrite*> group;
  for (;;) {
    // Between groups the writer looks for new writes a little while before it sleeps.
    auto until = std::chrono::steady_clock::now() + kSpinTime;
    while (queued_.load(std::memory_order_acquire) == 0 &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
    {
      std::unique_lock lock(queueMutex_);
      workArrived_.wait(lock, [this] { return !queue_.empty() || writerStopping_; });
      if (queue_.empty()) return;  // stopping, with nothing left to write
      // 150 queued writes go out as 64, 64 and 22, oldest first.
      size_t take = std::min(queue_.size(), kLargestGroup);
      group.assign(queue_.begin(), queue_.begin() + static_cast<long>(take));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(take));
      queued_.store(queue_.size(), std::memory_order_release);
    }
    // queueMutex_ is free during the commit, which lets the next group gather.
    CommitGroup(group);
    for (PendingWrite* write : group) {
      std::lock_guard lock(write->mutex);
      write->done = true;
      write->ready.store(true, std::memory_order_release);
      write->answered.notify_one();
    }
  }
}

bool SqliteStore::Exec(sqlite3_stmt* statement) {
  StatementScope scope(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

void SqliteStore::CommitGroup(const std::vector<PendingWrite*>& group) {
  if (group.size() == 1) {
    group[0]->result = RunOne(*group[0]);
    return;
  }
  bool failed = !Exec(begin_);
  for (size_t i = 0; i < group.size() && !failed; ++i) {
    group[i]->result = RunOne(*group[i]);
    // A conflict is an ordinary answer and leaves the group going; only a failure abandons it. If
    // the second of three fails, the third is not run, the first is rolled back and all three run
    // again.
    failed = group[i]->result.status == StoreWrite::Status::Failed;
  }
  if (!failed && Exec(commit_)) return;
  // Something in the group failed (a full disk, a broken file): nothing of it stands, and each
  // write is tried alone so one that cannot be written takes no other with it.
  if (sqlite3_get_autocommit(db_) == 0) Exec(rollback_);
  for (PendingWrite* write : group) write->result = RunOne(*write);
}

// Picks the statement by condition and turns SQLite's result code into an answer. Failing paths
// set error and leave status at its initial value, so that value has to be Failed for CommitGroup
// to notice.
StoreWrite SqliteStore::RunOne(const PendingWrite& pending) {
  StoreWrite write;
  const WriteCondition& condition = pending.condition;
  if (pending.remove) {
    sqlite3_stmt* statement = condition.kind == WriteCondition::Kind::Version ? removeAt_ : remove_;
    StatementScope scope(statement);
    BindText(statement, 1, pending.collection);
    BindText(statement, 2, pending.id);
    if (condition.kind == WriteCondition::Kind::Version) {
      sqlite3_bind_int64(statement, 3, condition.version);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
      write.error = "remove failed: " + LastError();
      return write;
    }
    // The key is unique, so this is 0 or 1 rows, and it must be read before another statement
    // changes rows on the connection.
    write.existed = sqlite3_changes(db_) > 0;
    // Without a condition, removing a missing document is Ok with existed false; with a version, a
    // missing document and another version both give Conflict.
    bool missed = condition.kind == WriteCondition::Kind::Version && !write.existed;
    write.status = missed ? StoreWrite::Status::Conflict : StoreWrite::Status::Ok;
    return write;
  }
  sqlite3_stmt* statement = condition.kind == WriteCondition::Kind::Always   ? upsert_
                            : condition.kind == WriteCondition::Kind::Absent ? insert_
                                                                             : update_;
  StatementScope scope(statement);
  BindText(statement, 1, pending.collection);
  BindText(statement, 2, pending.id);
  sqlite3_bind_int64(statement, 3, StoreVersionFloor());
  // The body outlives the step (its writer waits for the answer), so SQLite need not copy it.
  sqlite3_bind_text(statement, 4, pending.body.data(), static_cast<int>(pending.body.size()),
                    SQLITE_STATIC);
  if (condition.kind == WriteCondition::Kind::Version) {
    sqlite3_bind_int64(statement, 5, condition.version);
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    write.version = sqlite3_column_int64(statement, 0);
    // Step once more so the statement finishes (outside a group its transaction commits here).
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      write.status = StoreWrite::Status::Ok;
    } else {
      write.error = "write failed: " + LastError();
    }
  } else if (rc == SQLITE_DONE) {
    // No row came back: insert_ met an existing key, or update_ found no document at the wanted
    // version.
    write.status = StoreWrite::Status::Conflict;
  } else {
    write.error = "write failed: " + LastError();
  }
  return write;
}

// An ordinary read is ok whether or not it finds a document, so false means that no reading
// connection could be had or the read failed.
bool SqliteStore::Healthy() {
  return Get("", "").ok;
}
