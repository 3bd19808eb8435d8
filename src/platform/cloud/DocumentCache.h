#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

// A cached document: its JSON text and version.
struct CachedDocument {
  std::string body;
  std::string version;
};

// The local copy of documents (SQLite in the player's data folder, readable by the player
// only), so reads can be answered when the server cannot be reached, and the writes not yet
// confirmed by the server. Safe from any thread.
class DocumentCache {
 public:
  // Opens the cache; it is emptied when it was made for another server (serverKey).
  DocumentCache(const std::filesystem::path& path, const std::string& serverKey);
  ~DocumentCache();
  DocumentCache(const DocumentCache&) = delete;
  DocumentCache& operator=(const DocumentCache&) = delete;

  // The cached copy, nullopt when none.
  std::optional<CachedDocument> Get(const std::string& collection, const std::string& id);
  // Keeps a copy.
  void Put(const std::string& collection, const std::string& id, const std::string& body,
           const std::string& version);
  // Forgets one copy.
  void Remove(const std::string& collection, const std::string& id);
  // Forgets every copy, and every write not yet sent (at sign-out).
  void Clear();

  // Keeps the content of a whole write before it is sent, with the version of the document it
  // replaces (empty for a new one), so it survives the game closing before the server took it.
  void KeepUnsent(const std::string& collection, const std::string& id, const std::string& body,
                  const std::string& base);
  // The kept content of a write the server has not confirmed (its version is the base), nullopt
  // when none.
  std::optional<CachedDocument> Unsent(const std::string& collection, const std::string& id);
  // Forgets the write not yet sent (the server took it, or it is older than the server's copy).
  void DropUnsent(const std::string& collection, const std::string& id);

 private:
  void Exec(const char* sql);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};
