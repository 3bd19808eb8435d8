#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/DocumentStore.h"

// One open PostgreSQL connection (defined with the library's types in the .cpp).
struct PostgresConnection;

// Documents in PostgreSQL: each write one statement in its own transaction, a small pool of
// connections shared by the server's threads. Several servers may share one database.
class PostgresStore : public DocumentStore {
 public:
  // Connects with a "postgresql://" address and makes the table when missing; nullptr and a
  // message when it cannot.
  static std::unique_ptr<PostgresStore> Open(const std::string& address, int connections,
                                             std::string* error);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  StoreRead Get(std::string_view collection, std::string_view id) override;
  StoreWrite Put(std::string_view collection, std::string_view id, std::string_view body,
                 WriteCondition condition) override;
  StoreWrite Remove(std::string_view collection, std::string_view id,
                    WriteCondition condition) override;
  bool Healthy() override;
  std::string Kind() const override { return "postgresql"; }

 private:
  class Lease;
  PostgresStore(std::string address, int connections);
  std::unique_ptr<PostgresConnection> Connect(std::string* error);
  std::unique_ptr<PostgresConnection> Acquire(std::string* error);
  void Release(std::unique_ptr<PostgresConnection> connection, bool broken);

  std::string address_;
  int maxConnections_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<PostgresConnection>> idle_;
  int open_ = 0;
};
