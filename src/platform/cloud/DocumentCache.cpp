/*
 * Stores document copies and unconfirmed writes in two SQLite tables, keyed by collection and id,
 * with a third table naming the server they belong to. Each document operation takes the mutex and
 * runs a short statement through the Statement helper, or through Exec for fixed SQL. When the
 * database cannot be opened, db_ stays null and the calls go on without it: reads find nothing and
 * writes do nothing.
 */
#include "platform/cloud/DocumentCache.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "common/Log.h"

namespace {

// A prepared statement finalised when leaving the scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves statement_ null; Text then does nothing and Step returns
    // SQLITE_ERROR, so callers need to test just the step result.
    if (db) sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& Text(int index, const std::string& text) {
    if (statement_) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before Step.
      // Parameters count from 1, while the columns read by Column count from 0.
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
    }
    return *this;
  }
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // To be called after Step returned SQLITE_ROW. The text is fetched before its byte count, since
  // fetching may convert the value and change the length; a NULL column gives an empty string.
  std::string Column(int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    return std::string(text ? text : "",
                       static_cast<size_t>(sqlite3_column_bytes(statement_, index)));
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

DocumentCache::DocumentCache(const std::filesystem::path& path, const std::string& serverKey) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Made first with mode 0600, so the player's data is never readable by others.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    Log::Error("cloud: cannot open the local cache " + path.string() + "; reads need the server");
    // sqlite3_open can hand back a handle even when it fails, and that handle must be closed too.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  Exec(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS cache (collection TEXT NOT NULL, id TEXT NOT NULL,"
      " version TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (collection, id));"
      "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS unsent (collection TEXT NOT NULL, id TEXT NOT NULL,"
      " base TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (collection, id));");
  Statement read(db_, "SELECT value FROM meta WHERE key = 'server'");
  std::string kept = read.Step() == SQLITE_ROW ? read.Column(0) : "";
  // A new file has no server row yet, so it normally takes this branch too and records its key.
  // Documents and unsent writes of another server must both go, as collection and id alone do not
  // tell servers apart.
  if (kept != serverKey) {
    Exec("DELETE FROM cache; DELETE FROM unsent");
    Statement write(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES ('server', ?1)");
    write.Text(1, serverKey).Step();
  }
}

DocumentCache::~DocumentCache() {
  if (db_) sqlite3_close(db_);
}

// Takes no lock itself: Clear calls it with the mutex held, and locking that mutex again would
// deadlock.
void DocumentCache::Exec(const char* sql) {
  char* message = nullptr;
  if (db_ && sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    Log::Warning(std::string("cloud: local cache: ") + (message ? message : "error"));
  }
  sqlite3_free(message);
}

std::optional<CachedDocument> DocumentCache::Get(const std::string& collection,
                                                 const std::string& id) {
  std::lock_guard lock(mutex_);
  Statement read(db_, "SELECT body, version FROM cache WHERE collection = ?1 AND id = ?2");
  read.Text(1, collection).Text(2, id);
  if (read.Step() != SQLITE_ROW) return std::nullopt;
  return CachedDocument{read.Column(0), read.Column(1)};
}

void DocumentCache::Put(const std::string& collection, const std::string& id,
                        const std::string& body, const std::string& version) {
  std::lock_guard lock(mutex_);
  Statement write(db_,
                  "INSERT OR REPLACE INTO cache (collection, id, version, body)"
                  " VALUES (?1, ?2, ?3, ?4)");
  write.Text(1, collection).Text(2, id).Text(3, version).Text(4, body);
  // Without a database the failure was logged once at opening, so it is not repeated for each
  // write.
  if (write.Step() != SQLITE_DONE && db_) Log::Warning("cloud: cannot update the local cache");
}

void DocumentCache::Remove(const std::string& collection, const std::string& id) {
  std::lock_guard lock(mutex_);
  Statement write(db_, "DELETE FROM cache WHERE collection = ?1 AND id = ?2");
  write.Text(1, collection).Text(2, id).Step();
}

void DocumentCache::Clear() {
  std::lock_guard lock(mutex_);
  // The meta row stays, as the file still belongs to the same server after a sign-out.
  Exec("DELETE FROM cache; DELETE FROM unsent");
}

void DocumentCache::KeepUnsent(const std::string& collection, const std::string& id,
                               const std::string& body, const std::string& base) {
  std::lock_guard lock(mutex_);
  Statement write(db_,
                  "INSERT OR REPLACE INTO unsent (collection, id, base, body)"
                  " VALUES (?1, ?2, ?3, ?4)");
  write.Text(1, collection).Text(2, id).Text(3, base).Text(4, body);
  if (write.Step() != SQLITE_DONE && db_) Log::Warning("cloud: cannot keep an unsent write");
}

std::optional<CachedDocument> DocumentCache::Unsent(const std::string& collection,
                                                    const std::string& id) {
  std::lock_guard lock(mutex_);
  Statement read(db_, "SELECT body, base FROM unsent WHERE collection = ?1 AND id = ?2");
  read.Text(1, collection).Text(2, id);
  if (read.Step() != SQLITE_ROW) return std::nullopt;
  return CachedDocument{read.Column(0), read.Column(1)};
}

// Deleting a row that does not exist succeeds too, so callers need not check first.
void DocumentCache::DropUnsent(const std::string& collection, const std::string& id) {
  std::lock_guard lock(mutex_);
  Statement write(db_, "DELETE FROM unsent WHERE collection = ?1 AND id = ?2");
  write.Text(1, collection).Text(2, id).Step();
}
