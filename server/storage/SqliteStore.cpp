#include "server/storage/SqliteStore.h"

#include <sqlite3.h>

#include "server/storage/StoreClock.h"

namespace {

// Resets a statement when leaving a scope, whatever happened.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementScope() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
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
    if (error) *error = "cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "?");
    sqlite3_close(db);
    return nullptr;
  }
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
  if (sqlite3_exec(store->db_, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = "cannot set up " + path.string() + ": " + (message ? message : "?");
    sqlite3_free(message);
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  store->checkpointer_ = std::thread([raw = store.get()] { raw->CheckpointLoop(); });
  return store;
}

void SqliteStore::CheckpointLoop() {
  sqlite3* db = OpenConnection(path_, nullptr);
  if (!db) return;
  std::unique_lock lock(checkpointMutex_);
  while (!stopping_) {
    checkpointWake_.wait_for(lock, std::chrono::milliseconds(50));
    lock.unlock();
    int frames = 0, copied = 0;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    if (frames > kRestartFrames && copied == frames) {
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    lock.lock();
  }
  lock.unlock();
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
  std::lock_guard lock(readersMutex_);
  readers_.push_back(std::move(reader));
  readerFree_.notify_one();
}

bool SqliteStore::Prepare(std::string* error) {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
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

SqliteStore::~SqliteStore() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(checkpointMutex_);
      stopping_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
  }
  readers_.clear();
  for (sqlite3_stmt* statement : {upsert_, insert_, update_, remove_, removeAt_}) {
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
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(reader->get, 0));
      int size = sqlite3_column_bytes(reader->get, 0);
      read.document = StoredDocument{std::string(text ? text : "", static_cast<size_t>(size)),
                                     sqlite3_column_int64(reader->get, 1)};
      read.ok = true;
    } else if (rc == SQLITE_DONE) {
      read.ok = true;
    } else {
      read.error = std::string("read failed: ") + sqlite3_errmsg(reader->db);
    }
  }
  ReleaseReader(std::move(reader));
  return read;
}

StoreWrite SqliteStore::Put(std::string_view collection, std::string_view id, std::string_view body,
                            WriteCondition condition) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = condition.kind == WriteCondition::Kind::Always   ? upsert_
                            : condition.kind == WriteCondition::Kind::Absent ? insert_
                                                                             : update_;
  StatementScope scope(statement);
  BindText(statement, 1, collection);
  BindText(statement, 2, id);
  sqlite3_bind_int64(statement, 3, StoreVersionFloor());
  // The body outlives the step, so SQLite need not copy it.
  sqlite3_bind_text(statement, 4, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
  if (condition.kind == WriteCondition::Kind::Version) {
    sqlite3_bind_int64(statement, 5, condition.version);
  }
  StoreWrite write;
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    write.version = sqlite3_column_int64(statement, 0);
    // Step once more so the statement finishes and its transaction commits here.
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      write.status = StoreWrite::Status::Ok;
    } else {
      write.error = "write failed: " + LastError();
    }
  } else if (rc == SQLITE_DONE) {
    write.status = StoreWrite::Status::Conflict;
  } else {
    write.error = "write failed: " + LastError();
  }
  return write;
}

StoreWrite SqliteStore::Remove(std::string_view collection, std::string_view id,
                               WriteCondition condition) {
  StoreWrite write;
  if (condition.kind == WriteCondition::Kind::Absent) {
    write.status = StoreWrite::Status::Conflict;
    return write;
  }
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = condition.kind == WriteCondition::Kind::Version ? removeAt_ : remove_;
  StatementScope scope(statement);
  BindText(statement, 1, collection);
  BindText(statement, 2, id);
  if (condition.kind == WriteCondition::Kind::Version) {
    sqlite3_bind_int64(statement, 3, condition.version);
  }
  if (sqlite3_step(statement) != SQLITE_DONE) {
    write.error = "remove failed: " + LastError();
    return write;
  }
  write.existed = sqlite3_changes(db_) > 0;
  if (condition.kind == WriteCondition::Kind::Version && !write.existed) {
    write.status = StoreWrite::Status::Conflict;
  } else {
    write.status = StoreWrite::Status::Ok;
  }
  return write;
}

bool SqliteStore::Healthy() {
  return Get("", "").ok;
}
