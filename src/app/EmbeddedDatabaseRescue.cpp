/*
 * Tests a database file with SQLite's own quick check and, when it fails, moves the file and its
 * journal away and salvages the documents. QuickCheck closes its connection before Check renames
 * anything, and Scan then reads the moved copy, once from each end, with a shared set of keys so
 * no document is listed twice. An outcome that is not damaged means nothing was moved or read.
 */
#include "app/EmbeddedDatabaseRescue.h"

#include <sqlite3.h>

#include <ctime>
#include <set>
#include <utility>

#include "common/Log.h"

namespace {

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string Column(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

// "ok" when SQLite finds nothing wrong, else what it found.
std::string QuickCheck(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  std::string verdict;
  // Without the create flag a missing file is an error and not a new, empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return verdict;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
    verdict = sqlite3_errmsg(db);
  } else {
    int step = sqlite3_step(statement);
    // The first row is either ok or the first problem found.
    verdict = step == SQLITE_ROW ? Column(statement, 0) : sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return verdict;
}

// Reads documents in one key order until the end or the first page SQLite cannot read; stops
// early at a key already read the other way.
void Scan(sqlite3* db, bool backwards, std::set<std::pair<std::string, std::string>>& seen,
          std::vector<EmbeddedDatabaseRescue::Row>& rows) {
  const char* sql = backwards ? "SELECT collection, id, body FROM documents"
                                " ORDER BY collection DESC, id DESC"
                              : "SELECT collection, id, body FROM documents"
                                " ORDER BY collection, id";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    EmbeddedDatabaseRescue::Row row{Column(statement, 0), Column(statement, 1),
                                    Column(statement, 2)};
    // If only the fifth of ten documents cannot be read, the way forward keeps 1 to 4 and the way
    // back 10 to 6; with no gap, the second scan stops at its first row.
    if (!seen.insert({row.collection, row.id}).second) break;
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
}

}  // namespace

EmbeddedDatabaseRescue::Outcome EmbeddedDatabaseRescue::Check(const std::filesystem::path& path) {
  Outcome outcome;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return outcome;
  std::string verdict = QuickCheck(path);
  if (verdict == "ok") return outcome;
  outcome.damaged = true;
  outcome.problem = verdict;
  outcome.keptAside = path;
  // Added to the file name itself, so the copy stays in the same folder and a rename is enough.
  outcome.keptAside += ".damaged-" + Stamp();
  // The journal goes with it, under the names SQLite looks for beside the moved file.
  for (const char* part : {"", "-wal", "-shm"}) {
    std::filesystem::path from = path.string() + part;
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, outcome.keptAside.string() + part, ec);
  }
  // Rename errors are judged by their effect: if the file is still in place, damaged stays true
  // with keptAside empty and no rows.
  if (std::filesystem::exists(path, ec)) {
    Log::Error("server: the damaged database " + path.string() + " cannot be put aside");
    outcome.keptAside.clear();
    return outcome;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(outcome.keptAside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::set<std::pair<std::string, std::string>> seen;
    Scan(db, false, seen, outcome.rows);
    Scan(db, true, seen, outcome.rows);
  }
  // sqlite3_close accepts null and is needed even after a failed open.
  sqlite3_close(db);
  Log::Warning("server: the database was damaged (" + verdict + "); kept aside as " +
               outcome.keptAside.filename().string() + ", " + std::to_string(outcome.rows.size()) +
               " documents read back");
  return outcome;
}
