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

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, bool fullSync,
                                               std::string* error) {
  std::unique_ptr<SqliteStore> store(new SqliteStore());
  int rc =
      sqlite3_open_v2(path.c_str(), &store->db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = "cannot open " + path.string() + ": " + store->LastError();
    return nullptr;
  }
  sqlite3_busy_timeout(store->db_, 5000);
  std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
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
  return store;
}

bool SqliteStore::Prepare(std::string* error) {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Entry entries[] = {
      {&get_, "SELECT body, version FROM documents WHERE collection = ?1 AND id = ?2"},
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
  for (sqlite3_stmt* statement : {get_, upsert_, insert_, update_, remove_, removeAt_}) {
    sqlite3_finalize(statement);
  }
  if (db_) sqlite3_close(db_);
}

std::string SqliteStore::LastError() const {
  return db_ ? sqlite3_errmsg(db_) : "out of memory";
}

StoreRead SqliteStore::Get(std::string_view collection, std::string_view id) {
  std::lock_guard lock(mutex_);
  StatementScope scope(get_);
  BindText(get_, 1, collection);
  BindText(get_, 2, id);
  StoreRead read;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    int size = sqlite3_column_bytes(get_, 0);
    read.document = StoredDocument{std::string(text ? text : "", static_cast<size_t>(size)),
                                   sqlite3_column_int64(get_, 1)};
    read.ok = true;
  } else if (rc == SQLITE_DONE) {
    read.ok = true;
  } else {
    read.error = "read failed: " + LastError();
  }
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
  BindText(statement, 4, body);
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
  std::lock_guard lock(mutex_);
  return sqlite3_exec(db_, "SELECT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}
