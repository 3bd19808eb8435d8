#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The embedded server's SQLite database, checked before the server opens it. One that SQLite
// finds damaged is put aside (kept, never deleted) and what SQLite can still read of it is
// handed back, to be written into the fresh database the server makes in its place.
class EmbeddedDatabaseRescue {
 public:
  // One stored document as read back.
  struct Row {
    std::string collection;
    std::string id;
    std::string body;
  };
  // What the check found.
  struct Outcome {
    bool damaged = false;
    std::string problem;              // what SQLite said, one plain line
    std::filesystem::path keptAside;  // where the damaged database now lies
    std::vector<Row> rows;            // what could still be read of it
  };

  // Checks the database at path (a missing one is fine); when SQLite finds it damaged, puts it
  // and its journal aside and reads what it can: every document in key order up to the first
  // damaged page, then from the end back to the next one.
  static Outcome Check(const std::filesystem::path& path);
};
