#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/DataValue.h"

// The answer to a document read.
struct DocumentResult {
  bool ok = false;         // the read reached an answer (the document may still be missing)
  bool exists = false;     // the document exists
  DataMap fields;          // its content when it exists
  std::string version;     // its version (ETag), empty when missing
  bool fromCache = false;  // answered from the local cache
  int mendedValues = 0;    // values that could not be read and were mended or left out
  bool unsent = false;     // the content of an earlier write the server never confirmed, newer
                           // than the server's copy: the caller should send it again
  std::string error;       // what went wrong when not ok, one plain line
};

// The answer to a write.
struct WriteResult {
  bool ok = false;
  std::string version;    // the document's new version
  bool conflict = false;  // a conditional write met a newer version
  bool refused = false;   // the server will not take this content (too large, unreadable, not
                          // allowed): sending it again unchanged cannot work
  std::string error;
};

// The cloud document database as the game sees it: documents by collection and id, read from the
// local cache or the server, whole writes and merges, transactions, and the server's UTC time.
// Every answer is delivered on the main thread between frames.
class CloudDatabase {
 public:
  enum class Source { Default, Server, Cache };
  using ReadDone = std::function<void(const DocumentResult&)>;
  using WriteDone = std::function<void(const WriteResult&)>;
  // A transaction's compute step: the current document in, the new content out (nullopt aborts).
  // It may run off the main thread and more than once; it must use only what it is given and
  // values captured before the transaction began.
  using TransactionUpdate = std::function<std::optional<DataMap>(const DocumentResult& current)>;

  virtual ~CloudDatabase() = default;
  // Reads a document. The default source asks the server and answers from the local cache when
  // the server cannot be reached, does not answer in time, fails, or sends a document that cannot
  // be read (fromCache is then set); a whole write of this device the server never confirmed
  // answers instead when the server's copy is still the one it replaced (unsent is then set).
  // Server never uses the cache and Cache never asks the server.
  virtual void Get(const std::string& collection, const std::string& id, ReadDone done,
                   Source source = Source::Default) = 0;
  // Replaces a document's whole content (creating it when missing). The content is kept on the
  // device until the server confirms it.
  virtual void Set(const std::string& collection, const std::string& id, const DataMap& fields,
                   WriteDone done = {}) = 0;
  // Merges fields into a document: the given fields replace theirs, the others stay.
  virtual void Merge(const std::string& collection, const std::string& id, const DataMap& fields,
                     WriteDone done = {}) = 0;
  // Deletes a document.
  virtual void Delete(const std::string& collection, const std::string& id,
                      WriteDone done = {}) = 0;
  // Read, compute, conditional write; retried on a newer version until it lands or gives up.
  virtual void RunTransaction(const std::string& collection, const std::string& id,
                              TransactionUpdate update, WriteDone done = {}) = 0;
  // The server's current UTC time in ticks, estimated from the last time the server told it.
  virtual int64_t ServerTimeUtc() const = 0;
  // True once the server has told its time (until then ServerTimeUtc is the device's clock).
  virtual bool ServerTimeKnown() const = 0;
  // Asks the server for its time again; done gets whether that worked.
  virtual void SyncServerTime(std::function<void(bool)> done = {}) = 0;
};
