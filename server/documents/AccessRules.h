#pragma once

#include <string>
#include <string_view>

#include "common/DataValue.h"

struct BoardTerms;

// Who is asking: a signed-in player, or the operator with the admin token.
struct Caller {
  std::string userId;
  bool admin = false;
};

// How a request's precondition headers constrain a write.
struct Precondition {
  enum class Kind { None, Version, Exists, Absent };
  Kind kind = Kind::None;
  int64_t version = 0;
};

// What a write wants to do.
enum class WriteKind { Put, Patch, Delete };

// A rule's answer: status 0 allows; otherwise the HTTP status (400, 403) and why.
struct RuleVerdict {
  int status = 0;
  std::string message;
  bool allowed() const { return status == 0; }
};

// Who may read and write which documents. The game's own collections only; the accounts'
// records are never reachable here.
//   users/{uid}: the owner reads and writes it; other players read only the profile fields.
//   gamesettings: players read; only the operator writes.
//   leaderboards/{week}: players read; a write must be conditional and follow LeaderboardRules
//     (the current week only, the writer's own entry, a full board's lowest leaves only for a
//     higher score, the count rises once a week per player).
//   onlineCounters/counters: players read; writes keep every region field and hold only region
//     codes with whole numbers from 0 to kMaxOnlineCount.
//   feedback/{uid}: the owner merges "txt" + number fields, each a text of 1 to 200 characters
//     that is not only blanks.
class AccessRules {
 public:
  static constexpr int64_t kMaxOnlineCount = 10'000'000;

  enum class ReadAccess { Denied, Full, Profile };

  // True for the collections the game uses.
  static bool KnownCollection(std::string_view collection);
  // True for a document id of 1 to 128 letters, digits, "_" or "-".
  static bool ValidId(std::string_view id);
  // What a caller may see of a document.
  static ReadAccess Read(const Caller& caller, std::string_view collection, std::string_view id);
  // The fields another player's profile shows.
  static DataMap ProfileView(const DataMap& user);
  // True when checking a write needs the fields of the request's body (else the body is only
  // checked to be a JSON object, which is much faster for whole player documents).
  static bool NeedsContent(std::string_view collection, WriteKind kind);
  // True when checking a write needs the stored document.
  static bool NeedsCurrent(std::string_view collection);
  // Checks a write. current is the stored content the write is conditioned on (nullptr when
  // there is none), given what the request carried, result the content after the write. A
  // leaderboard write needs the board's terms; countsWriter is then set when it raises the count.
  static RuleVerdict Write(const Caller& caller, std::string_view collection, std::string_view id,
                           WriteKind kind, const Precondition& precondition, const DataMap* current,
                           const DataMap& given, const DataMap& result,
                           const BoardTerms* board = nullptr, bool* countsWriter = nullptr);
};
