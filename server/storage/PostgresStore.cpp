/*
 * Stores documents as rows of one table, reached through a bounded pool of connections. Each
 * operation takes a Lease, runs one prepared statement outside an explicit transaction, so that it
 * commits by itself, and turns the result or exception into a StoreRead or StoreWrite. The
 * condition of a write is tested inside its SQL statement, so servers sharing the database cannot
 * slip in between test and write. The mutex guards the idle list and the count of open
 * connections, not the queries.
 */
#include "server/storage/PostgresStore.h"

#include <pqxx/pqxx>

#include "server/storage/StoreClock.h"

struct PostgresConnection {
  explicit PostgresConnection(const std::string& address) : connection(address) {}
  pqxx::connection connection;
};

namespace {

// The primary key is what the ON CONFLICT clauses of the writes rely on to find an existing
// document.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS documents ("
    " collection TEXT NOT NULL, id TEXT NOT NULL,"
    " version BIGINT NOT NULL, body TEXT NOT NULL,"
    " PRIMARY KEY (collection, id))";

// Prepared statements belong to one database session, so every new connection needs its own set.
void PrepareStatements(pqxx::connection& connection) {
  connection.prepare("get",
                     "SELECT body, version FROM documents WHERE collection = $1 AND id = $2");
  // The version grows even when the clock is behind: stored 1000 with floor 900 gives 1001, with
  // floor 5000 it gives 5000.
  connection.prepare("upsert",
                     "INSERT INTO documents (collection, id, version, body) VALUES ($1, $2, $3, $4)"
                     " ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body,"
                     " version = GREATEST(documents.version + 1, excluded.version)"
                     " RETURNING version");
  // When the document exists nothing is written and no row comes back, which Put reads as a
  // conflict.
  connection.prepare("insert",
                     "INSERT INTO documents (collection, id, version, body) VALUES ($1, $2, $3, $4)"
                     " ON CONFLICT (collection, id) DO NOTHING RETURNING version");
  // A missing document or another version matches no row, so nothing is returned and Put reports a
  // conflict.
  connection.prepare("update",
                     "UPDATE documents SET body = $4, version = GREATEST(version + 1, $3)"
                     " WHERE collection = $1 AND id = $2 AND version = $5 RETURNING version");
  connection.prepare("remove", "DELETE FROM documents WHERE collection = $1 AND id = $2");
  connection.prepare("removeAt",
                     "DELETE FROM documents WHERE collection = $1 AND id = $2 AND version = $3");
}

}  // namespace

// A pooled connection, handed back when the lease ends.
class PostgresStore::Lease {
 public:
  // Acquire runs in the body because it writes to error_, which is declared after connection_ and
  // so is constructed later. It may block until a connection is free; when connecting fails, get()
  // is null and error() says why.
  explicit Lease(PostgresStore& store) : store_(store) { connection_ = store.Acquire(&error_); }
  ~Lease() {
    // A lease without a connection gives nothing back, as Acquire has already returned its place
    // in the count.
    if (connection_) store_.Release(std::move(connection_), broken_);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  pqxx::connection* get() { return connection_ ? &connection_->connection : nullptr; }
  const std::string& error() const { return error_; }
  // The connection failed: it is closed instead of going back to the pool.
  void MarkBroken() { broken_ = true; }

 private:
  PostgresStore& store_;
  std::unique_ptr<PostgresConnection> connection_;
  std::string error_;
  bool broken_ = false;
};

// At least one connection, since with a limit of 0 Acquire would wait forever.
PostgresStore::PostgresStore(std::string address, int connections)
    : address_(std::move(address)), maxConnections_(connections < 1 ? 1 : connections) {}

// Defined here because destroying the idle list needs the full PostgresConnection type.
PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& address, int connections,
                                                   std::string* error) {
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<PostgresStore> store(new PostgresStore(address, connections));
  std::unique_ptr<PostgresConnection> first = store->Connect(error);
  if (!first) return nullptr;
  try {
    // Servers starting together would race on CREATE TABLE IF NOT EXISTS; a lock held for
    // this transaction lets one make the table while the others wait.
    pqxx::work work(first->connection);
    work.exec("SELECT pg_advisory_xact_lock(7140203)");
    work.exec(kSchema);
    work.commit();
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot make the documents table: ") + e.what();
    return nullptr;
  }
  std::lock_guard lock(store->mutex_);
  store->idle_.push_back(std::move(first));
  // The first connection came straight from Connect, which does not count, so it is counted here.
  store->open_ = 1;
  return store;
}

// Leaves the pool's count alone; callers keep it. Failures become a null result and a message,
// never an exception.
std::unique_ptr<PostgresConnection> PostgresStore::Connect(std::string* error) {
  try {
    auto connection = std::make_unique<PostgresConnection>(address_);
    PrepareStatements(connection->connection);
    return connection;
  } catch (const std::exception& e) {
    // The message of a failed connection never holds the password.
    if (error) *error = std::string("cannot connect to PostgreSQL: ") + e.what();
    return nullptr;
  }
}

std::unique_ptr<PostgresConnection> PostgresStore::Acquire(std::string* error) {
  {
    std::unique_lock lock(mutex_);
    // Waits without a time limit until a connection is idle or there is room to open one.
    available_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    // The place is taken before the lock is dropped, so connecting does not hold up other threads
    // and the limit still holds: with a limit of 4 and 3 open, only one waiter may connect.
    ++open_;
  }
  auto connection = Connect(error);
  if (!connection) {
    std::lock_guard lock(mutex_);
    // Gives the place back and wakes a waiter, which could otherwise sleep on although there is
    // room again.
    --open_;
    available_.notify_one();
  }
  return connection;
}

void PostgresStore::Release(std::unique_ptr<PostgresConnection> connection, bool broken) {
  std::lock_guard lock(mutex_);
  // A closed connection is dropped even if nobody marked it broken; its place becomes free for a
  // new one.
  if (broken || !connection->connection.is_open()) {
    --open_;
  } else {
    idle_.push_back(std::move(connection));
  }
  // Either outcome helps one waiter: an idle connection to take or room to open another.
  available_.notify_one();
}

StoreRead PostgresStore::Get(std::string_view collection, std::string_view id) {
  StoreRead read;
  // A read is safe to repeat, so a connection that broke while idle gets one more try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The lease ends with each pass, so a broken connection has left the pool before the second
    // try acquires one.
    Lease lease(*this);
    if (!lease.get()) {
      read.error = lease.error();
      return read;
    }
    try {
      pqxx::nontransaction work(*lease.get());
      pqxx::result result = work.exec_prepared("get", std::string(collection), std::string(id));
      // A missing document is still a successful read: ok is true and the document stays empty.
      read.ok = true;
      if (!result.empty()) {
        read.document = StoredDocument{result[0][0].as<std::string>(), result[0][1].as<int64_t>()};
      }
      return read;
    } catch (const pqxx::broken_connection& e) {
      // Only a broken connection leads to another pass; other errors return at once.
      lease.MarkBroken();
      read.error = std::string("read failed: ") + e.what();
    } catch (const std::exception& e) {
      read.error = std::string("read failed: ") + e.what();
      return read;
    }
  }
  return read;
}

StoreWrite PostgresStore::Put(std::string_view collection, std::string_view id,
                              std::string_view body, WriteCondition condition) {
  StoreWrite write;
  // Tried only once, unlike a read: after a lost connection it is unknown whether the write
  // landed, and repeating a create could report a conflict with itself. The status stays Failed
  // unless a result arrives.
  Lease lease(*this);
  if (!lease.get()) {
    write.error = lease.error();
    return write;
  }
  try {
    pqxx::nontransaction work(*lease.get());
    std::string c(collection), i(id), b(body);
    // The lowest version this write may give; the SQL raises it when the stored version is already
    // as high.
    int64_t floor = StoreVersionFloor();
    pqxx::result result;
    switch (condition.kind) {
      case WriteCondition::Kind::Always:
        result = work.exec_prepared("upsert", c, i, floor, b);
        break;
      case WriteCondition::Kind::Absent:
        result = work.exec_prepared("insert", c, i, floor, b);
        break;
      case WriteCondition::Kind::Version:
        result = work.exec_prepared("update", c, i, floor, b, condition.version);
        break;
    }
    // Each statement returns the new version when it writes, so no row means the condition did not
    // hold.
    if (result.empty()) {
      write.status = StoreWrite::Status::Conflict;
    } else {
      write.status = StoreWrite::Status::Ok;
      write.version = result[0][0].as<int64_t>();
    }
  } catch (const pqxx::broken_connection& e) {
    lease.MarkBroken();
    write.error = std::string("write failed: ") + e.what();
  } catch (const std::exception& e) {
    write.error = std::string("write failed: ") + e.what();
  }
  return write;
}

StoreWrite PostgresStore::Remove(std::string_view collection, std::string_view id,
                                 WriteCondition condition) {
  StoreWrite write;
  // Answered before taking a lease, so this case needs no connection.
  if (condition.kind == WriteCondition::Kind::Absent) {
    write.status = StoreWrite::Status::Conflict;
    return write;
  }
  Lease lease(*this);
  if (!lease.get()) {
    write.error = lease.error();
    return write;
  }
  try {
    pqxx::nontransaction work(*lease.get());
    pqxx::result result =
        condition.kind == WriteCondition::Kind::Version
            ? work.exec_prepared("removeAt", std::string(collection), std::string(id),
                                 condition.version)
            : work.exec_prepared("remove", std::string(collection), std::string(id));
    write.existed = result.affected_rows() > 0;
    // Removing a missing document without a version succeeds with existed false; with a version it
    // is a conflict, whether the document is gone or has changed.
    write.status = condition.kind == WriteCondition::Kind::Version && !write.existed
                       ? StoreWrite::Status::Conflict
                       : StoreWrite::Status::Ok;
  } catch (const pqxx::broken_connection& e) {
    lease.MarkBroken();
    write.error = std::string("remove failed: ") + e.what();
  } catch (const std::exception& e) {
    write.error = std::string("remove failed: ") + e.what();
  }
  return write;
}

// Uses the same pool as the other operations, so it waits its turn when all connections are busy.
bool PostgresStore::Healthy() {
  Lease lease(*this);
  if (!lease.get()) return false;
  try {
    pqxx::nontransaction work(*lease.get());
    work.exec("SELECT 1");
    return true;
  } catch (const pqxx::broken_connection&) {
    // Drops the dead connection from the pool, so a later check does not get it again.
    lease.MarkBroken();
  } catch (const std::exception&) {
  }
  return false;
}
