#pragma once

#include <string>

#include "server/documents/AccessRules.h"

class DocumentStore;
class LeaderboardGuard;

// The answer of a document request, ready to send.
struct DocumentReply {
  int status = 500;
  std::string body;     // JSON text
  int64_t version = 0;  // sent as the ETag when above 0
};

// Reads and writes the game's documents for a caller, under the access rules: whole writes,
// merges (the given fields replace theirs, the others stay), deletes, with optional
// preconditions (If-Match a version: 412 when it moved on; If-None-Match: create-only).
class DocumentService {
 public:
  // boards judges and records leaderboard writes (without it players cannot write them).
  DocumentService(DocumentStore& store, size_t maxDocumentBytes,
                  LeaderboardGuard* boards = nullptr);
  // Reads a document (the profile fields only for another player's document).
  DocumentReply Get(const Caller& caller, const std::string& collection, const std::string& id);
  // Writes a document whole (Put) or merges fields into it (Patch).
  DocumentReply Write(const Caller& caller, const std::string& collection, const std::string& id,
                      WriteKind kind, const Precondition& precondition, const DataMap& given,
                      const std::string& givenText);
  // Deletes a document.
  DocumentReply Delete(const Caller& caller, const std::string& collection, const std::string& id,
                       const Precondition& precondition);

 private:
  DocumentStore& store_;
  size_t maxDocumentBytes_;
  LeaderboardGuard* boards_;
};
