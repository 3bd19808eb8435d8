/*
 * Turns an allowed document request into store calls and a ready reply. Reads pass through the
 * access rules and then the store, with the body cut down when only the profile may be seen.
 * Writes that need nothing from the stored document go to the store in one conditional call; the
 * others run a loop of read, check, build, and write at the version just read, so the rules judge
 * the same content the write replaces. Player counts for leaderboards are recorded through the
 * guard just before the board is written and undone if that write fails.
 */
#include "server/documents/DocumentService.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "server/documents/LeaderboardGuard.h"
#include "server/storage/DocumentStore.h"

namespace {

// Writes that the server conditions itself (merges, rule checks) retry this often on a race.
constexpr int kAttempts = 16;

// Leaves the reply's version at 0, so no ETag goes out with an error.
DocumentReply Error(int status, const std::string& message) {
  DocumentReply reply;
  reply.status = status;
  reply.body = datajson::ToText(DataMap{{"error", message}});
  return reply;
}

// The new version goes out twice: as a number in the reply, which becomes the ETag, and as text in
// the JSON body.
DocumentReply Written(int64_t version) {
  DocumentReply reply;
  reply.status = 200;
  reply.version = version;
  reply.body = datajson::ToText(DataMap{{"version", std::to_string(version)}});
  return reply;
}

// The store's own error text goes only to the log; the client gets a general 503 that tells it to
// try again.
DocumentReply StoreTrouble(const std::string& error) {
  Log::Error("documents: " + error);
  return Error(503, "storage unavailable, try again");
}

// Exists has no counterpart here and falls to Always, so callers must deal with it first: Write
// sends it through the read loop, and Delete swaps in the version it has read.
WriteCondition ConditionOf(const Precondition& precondition) {
  switch (precondition.kind) {
    case Precondition::Kind::Version:
      return WriteCondition::AtVersion(precondition.version);
    case Precondition::Kind::Absent:
      return WriteCondition::Absent();
    default:
      return WriteCondition::Always();
  }
}

// 412 when the stored document does not meet the request's precondition.
bool Unmet(const Precondition& precondition, const std::optional<StoredDocument>& current) {
  switch (precondition.kind) {
    case Precondition::Kind::Version:
      // A version precondition also fails when there is no document at all, so If-Match cannot
      // create one.
      return !current || current->version != precondition.version;
    case Precondition::Kind::Exists:
      return !current;
    case Precondition::Kind::Absent:
      return current.has_value();
    default:
      return false;
  }
}

}  // namespace

// The store and the guard are kept by reference and pointer, not owned, so both must outlive the
// service.
DocumentService::DocumentService(DocumentStore& store, size_t maxDocumentBytes,
                                 LeaderboardGuard* boards)
    : store_(store), maxDocumentBytes_(maxDocumentBytes), boards_(boards) {}

DocumentReply DocumentService::Get(const Caller& caller, const std::string& collection,
                                   const std::string& id) {
  AccessRules::ReadAccess access = AccessRules::Read(caller, collection, id);
  if (access == AccessRules::ReadAccess::Denied) return Error(403, "not allowed to read this");
  StoreRead read = store_.Get(collection, id);
  if (!read.ok) return StoreTrouble(read.error);
  if (!read.document) return Error(404, "no such document");
  DocumentReply reply;
  reply.status = 200;
  reply.version = read.document->version;
  if (access == AccessRules::ReadAccess::Full) {
    reply.body = std::move(read.document->body);
  } else {
    // The profile view needs the parsed fields. A stored body that is not a JSON object gives an
    // empty object here, still with status 200 and the version.
    std::optional<DataValue> value = datajson::Parse(read.document->body);
    const DataMap* map = value ? value->AsMap() : nullptr;
    reply.body = datajson::ToText(map ? AccessRules::ProfileView(*map) : DataMap{});
  }
  return reply;
}

DocumentReply DocumentService::Write(const Caller& caller, const std::string& collection,
                                     const std::string& id, WriteKind kind,
                                     const Precondition& precondition, const DataMap& given,
                                     const std::string& givenText) {
  // A merge needs the old fields, some collections' rules compare old with new, and Exists can
  // only be settled by looking. Anything else can skip the read.
  bool needsCurrent = kind == WriteKind::Patch || AccessRules::NeedsCurrent(collection) ||
                      precondition.kind == Precondition::Kind::Exists;
  if (!needsCurrent) {
    // Without a read there is no current content to pass, and for a whole write the result is
    // simply what was given.
    RuleVerdict verdict =
        AccessRules::Write(caller, collection, id, kind, precondition, nullptr, given, given);
    if (!verdict.allowed()) return Error(verdict.status, verdict.message);
    StoreWrite write = store_.Put(collection, id, givenText, ConditionOf(precondition));
    if (write.conflict()) return Error(412, "the document has changed");
    if (!write.ok()) return StoreTrouble(write.error);
    return Written(write.version);
  }
  // A player's board write is judged by the server's terms of the moment it arrived.
  std::optional<BoardTerms> terms;
  if (collection == "leaderboards" && !caller.admin && boards_) terms = boards_->Terms();
  // Each round starts again from a fresh read, so the precondition, the merge and the rules are
  // all judged on the content that this round would replace.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    StoreRead read = store_.Get(collection, id);
    if (!read.ok) return StoreTrouble(read.error);
    if (Unmet(precondition, read.document)) return Error(412, "the document has changed");
    std::optional<DataMap> current;
    if (read.document) {
      std::optional<DataValue> value = datajson::Parse(read.document->body);
      if (!value || !value->AsMap()) {
        // Stored before every write was checked: merging into it would lose it.
        Log::Warning("documents: " + collection + "/" + id + " cannot be read; writes need PUT");
        return Error(409, "the stored document cannot be read; write it whole");
      }
      current = std::move(*value->AsMap());
    }
    // A merge works on top-level fields only: given {"a": {"x": 1}} over {"a": {"y": 2}, "b": 3},
    // the result is {"a": {"x": 1}, "b": 3}. A merge into a missing document stores just the given
    // fields.
    DataMap result = given;
    if (kind == WriteKind::Patch && current) {
      result = *current;
      for (const auto& [key, value] : given) result[key] = value;
    }
    bool counts = false;
    RuleVerdict verdict = AccessRules::Write(caller, collection, id, kind, precondition,
                                             current ? &*current : nullptr, given, result,
                                             terms ? &*terms : nullptr, &counts);
    if (!verdict.allowed()) return Error(verdict.status, verdict.message);
    // A whole write stores the client's text as it came, because the parsed map may have been left
    // empty when the rules did not need the fields. Only a merge is turned into text again.
    std::string text = kind == WriteKind::Patch ? datajson::ToText(result) : givenText;
    // A small merge can still push a document over the limit: with a limit of 1000 bytes, 900
    // stored and about 200 added is refused here although the request itself was short.
    if (text.size() > maxDocumentBytes_) return Error(413, "the document would be too large");
    // A player is counted once a week: the record is made before the board is written, and
    // taken back when the board's write does not land.
    int64_t counted = 0;
    if (counts) {
      // For a board the document id is the week key. Both refusals return before the board is
      // touched and have no new record to take back.
      switch (boards_->CountPlayer(id, caller.userId, &counted)) {
        case LeaderboardGuard::Count::Counted:
          break;
        case LeaderboardGuard::Count::AlreadyCounted:
          return Error(403, "playerCount already counts this player this week");
        case LeaderboardGuard::Count::Failed:
          return Error(503, "storage unavailable, try again");
      }
    }
    // The write is tied to the version read in this round, even if the caller set no condition.
    // Without that, a change made since the read would be overwritten unseen.
    WriteCondition condition = read.document ? WriteCondition::AtVersion(read.document->version)
                                             : WriteCondition::Absent();
    StoreWrite write = store_.Put(collection, id, text, condition);
    if (write.ok()) return Written(write.version);
    // This must come before the returns below and before the next round, or the player would stay
    // recorded for a board write that did not happen.
    if (counts) boards_->Uncount(id, caller.userId, counted);
    if (!write.conflict()) return StoreTrouble(write.error);
    // Someone wrote in between. The caller's own condition then fails; ours is tried again.
    if (precondition.kind != Precondition::Kind::None) {
      return Error(412, "the document has changed");
    }
  }
  // Reached only when every attempt lost a race, so nothing was written and the client may repeat
  // the request.
  return Error(503, "the document is busy, try again");
}

DocumentReply DocumentService::Delete(const Caller& caller, const std::string& collection,
                                      const std::string& id, const Precondition& precondition) {
  DataMap nothing;
  RuleVerdict verdict = AccessRules::Write(caller, collection, id, WriteKind::Delete, precondition,
                                           nullptr, nothing, nothing);
  if (!verdict.allowed()) return Error(verdict.status, verdict.message);
  // Create-only asks for the document to be missing, which makes no sense for a delete, so it is
  // refused without asking the store.
  if (precondition.kind == Precondition::Kind::Absent) return Error(412, "If-None-Match on delete");
  WriteCondition condition = ConditionOf(precondition);
  // Exists becomes a condition on the version just read. If another write lands between the read
  // and the removal, the store reports a conflict and the caller gets 412.
  if (precondition.kind == Precondition::Kind::Exists) {
    StoreRead read = store_.Get(collection, id);
    if (!read.ok) return StoreTrouble(read.error);
    if (!read.document) return Error(412, "no such document");
    condition = WriteCondition::AtVersion(read.document->version);
  }
  StoreWrite write = store_.Remove(collection, id, condition);
  if (write.conflict()) return Error(412, "the document has changed");
  if (!write.ok()) return StoreTrouble(write.error);
  DocumentReply reply;
  reply.status = 204;
  return reply;
}
