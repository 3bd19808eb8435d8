#pragma once

#include "platform/ports/CloudDatabase.h"

class CloudSession;
class HttpWorker;

// The cloud document database over HTTP: every request runs on the worker thread and its
// answer comes back on the main thread. A default read asks the server and falls back to the
// local cache only when the server cannot be reached; transactions read from the server, compute
// on the worker thread and write with If-Match, retrying when another writer came first.
class HttpCloudDatabase : public CloudDatabase {
 public:
  HttpCloudDatabase(HttpWorker& worker, CloudSession& session);

  void Get(const std::string& collection, const std::string& id, ReadDone done,
           Source source = Source::Default) override;
  void Set(const std::string& collection, const std::string& id, const DataMap& fields,
           WriteDone done = {}) override;
  void Merge(const std::string& collection, const std::string& id, const DataMap& fields,
             WriteDone done = {}) override;
  void Delete(const std::string& collection, const std::string& id, WriteDone done = {}) override;
  void RunTransaction(const std::string& collection, const std::string& id,
                      TransactionUpdate update, WriteDone done = {}) override;
  int64_t ServerTimeUtc() const override;
  bool ServerTimeKnown() const override;
  void SyncServerTime(std::function<void(bool)> done = {}) override;

  // How often a transaction is tried before it gives up.
  static constexpr int kTransactionAttempts = 12;

 private:
  void Write(const std::string& method, const std::string& collection, const std::string& id,
             const DataMap& fields, WriteDone done);

  HttpWorker& worker_;
  CloudSession& session_;
};
