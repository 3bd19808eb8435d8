#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One stored document: its JSON text and its version. Versions only grow: a write sets the
// version to the larger of the old version plus one and the current time in microseconds, so a
// document deleted and made again never reuses an old version.
struct StoredDocument {
  std::string body;
  int64_t version = 0;
};

// When a write may land.
struct WriteCondition {
  enum class Kind { Always, Absent, Version };
  Kind kind = Kind::Always;
  int64_t version = 0;

  // The write lands whatever is stored.
  static WriteCondition Always() { return {}; }
  // The write lands only when no document is stored (create-only).
  static WriteCondition Absent() { return {Kind::Absent, 0}; }
  // The write lands only when the stored document has exactly this version.
  static WriteCondition AtVersion(int64_t version) { return {Kind::Version, version}; }
};

// The answer to a read.
struct StoreRead {
  bool ok = false;                         // the store answered
  std::optional<StoredDocument> document;  // empty when the document does not exist
  std::string error;                       // one plain line when not ok
};

// The answer to a write or removal.
struct StoreWrite {
  enum class Status { Ok, Conflict, Failed };
  Status status = Status::Failed;
  int64_t version = 0;   // the new version after a write
  bool existed = false;  // for removals: a document was there
  std::string error;     // one plain line when failed

  bool ok() const { return status == Status::Ok; }
  bool conflict() const { return status == Status::Conflict; }
};

// The server's storage: versioned JSON documents by collection and id, each write one
// transaction. SQLite and PostgreSQL implement it; one test suite runs against both. Safe to
// call from many threads at once.
class DocumentStore {
 public:
  virtual ~DocumentStore() = default;
  // Reads one document.
  virtual StoreRead Get(std::string_view collection, std::string_view id) = 0;
  // Writes a document's whole body when the condition holds.
  virtual StoreWrite Put(std::string_view collection, std::string_view id, std::string_view body,
                         WriteCondition condition) = 0;
  // Removes a document when the condition holds (Absent is refused as a conflict).
  virtual StoreWrite Remove(std::string_view collection, std::string_view id,
                            WriteCondition condition) = 0;
  // True when the store answers (for the health check).
  virtual bool Healthy() = 0;
  // A short name for logs: "sqlite" or "postgresql".
  virtual std::string Kind() const = 0;
};
