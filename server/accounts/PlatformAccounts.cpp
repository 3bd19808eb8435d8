/*
 * Keeps platform accounts, sessions and one-time codes as JSON records in three collections of the
 * document store. Register stores a password hash and a random subject; SignIn checks the password
 * and opens a session; VerifySession turns the session token back into the subject; IssueCode and
 * ConsumeCode pass that subject on through a short-lived code. Tokens and codes are stored under
 * their hash, so the store never holds their plain text. Races are settled by the condition on
 * each write, not by locks.
 */
#include "server/accounts/PlatformAccounts.h"

#include <algorithm>
#include <cctype>

#include "server/accounts/Secrets.h"
#include "server/accounts/StoredJson.h"
#include "server/storage/DocumentStore.h"

namespace {

constexpr const char* kAccounts = "_platformAccounts";
constexpr const char* kSessions = "_platformSessions";
constexpr const char* kCodes = "_authCodes";

bool ValidName(std::string_view name) {
  if (name.size() < 3 || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

PlatformAccounts::PlatformAccounts(DocumentStore& store, int64_t codeLifetimeSeconds,
                                   int64_t sessionLifetimeSeconds)
    : store_(store),
      codeLifetimeSeconds_(codeLifetimeSeconds),
      sessionLifetimeSeconds_(sessionLifetimeSeconds) {
  // Made once here, since hashing is slow by design. SignIn verifies against it when a name has no
  // account.
  dummyHash_ = secrets::HashPassword("not a password of anyone").value_or("");
}

std::string PlatformAccounts::AccountKey(std::string_view name) {
  // Runs on names not yet validated, so the cut at 64 bounds the key however long the input is.
  // Valid names have at most 32 characters, so the cut never makes two of them share a key.
  return Lower(name.substr(0, 64));
}

PlatformAccounts::Status PlatformAccounts::Register(std::string_view name,
                                                    std::string_view password, std::string* error) {
  if (!ValidName(name)) {
    if (error) *error = "name must be 3 to 32 letters, digits, '_', '-' or '.'";
    return Status::Invalid;
  }
  if (password.size() < 8 || password.size() > 128) {
    if (error) *error = "password must be 8 to 128 characters";
    return Status::Invalid;
  }
  std::optional<std::string> hash = secrets::HashPassword(password);
  if (!hash) {
    if (error) *error = "cannot hash the password";
    return Status::Failed;
  }
  DataMap record{{"name", std::string(name)}, {"hash", *hash}, {"subject", secrets::RandomHex(16)}};
  // The lower-case name is the key, so "Anna" and "anna" are the same account, while the record
  // keeps the spelling given. Writing only if absent makes the store decide between two
  // simultaneous registrations: one succeeds and the other gets Taken. A separate look-up first
  // would leave a gap between them.
  StoreWrite write =
      store_.Put(kAccounts, Lower(name), storedjson::Encode(record), WriteCondition::Absent());
  if (write.conflict()) {
    if (error) *error = "that name is taken";
    return Status::Taken;
  }
  if (!write.ok()) {
    if (error) *error = write.error;
    return Status::Failed;
  }
  return Status::Ok;
}

PlatformAccounts::Status PlatformAccounts::SignIn(std::string_view name, std::string_view password,
                                                  std::string* token, std::string* error) {
  // Such input cannot match an account, as Register refuses it, so it is turned down before any
  // storage or hashing work.
  if (!ValidName(name) || password.size() > 128) {
    if (error) *error = "wrong name or password";
    return Status::WrongPassword;
  }
  StoreRead read = store_.Get(kAccounts, Lower(name));
  if (!read.ok) {
    if (error) *error = read.error;
    return Status::Failed;
  }
  std::optional<DataMap> record;
  if (read.document) record = storedjson::Decode(*read.document);
  if (!record) {
    // The result is ignored on purpose; the call only spends the time a real check would take. The
    // error text is also the same as for a wrong password.
    secrets::VerifyPassword(password, dummyHash_);
    if (error) *error = "wrong name or password";
    return Status::WrongPassword;
  }
  if (!secrets::VerifyPassword(password, data::Text(*record, "hash"))) {
    if (error) *error = "wrong name or password";
    return Status::WrongPassword;
  }
  std::string session = secrets::RandomHex(32);
  int64_t now = storedjson::NowSeconds();
  DataMap sessionRecord{
      {"subject", data::Text(*record, "subject")}, {"created", now}, {"used", now}};
  // The token itself goes only to the caller; the record is found again by hashing what the client
  // presents.
  StoreWrite write = store_.Put(kSessions, secrets::HashToken(session),
                                storedjson::Encode(sessionRecord), WriteCondition::Absent());
  if (!write.ok()) {
    if (error) *error = write.error.empty() ? "cannot start a session" : write.error;
    return Status::Failed;
  }
  if (token) *token = session;
  return Status::Ok;
}

std::optional<std::string> PlatformAccounts::VerifySession(std::string_view token) {
  if (!secrets::LooksLikeHex(token, 32)) return std::nullopt;
  std::string key = secrets::HashToken(token);
  StoreRead read = store_.Get(kSessions, key);
  if (!read.ok || !read.document) return std::nullopt;
  std::optional<DataMap> record = storedjson::Decode(*read.document);
  if (!record) return std::nullopt;
  std::string subject = data::Text(*record, "subject");
  if (subject.empty()) return std::nullopt;
  int64_t now = storedjson::NowSeconds();
  // A session from before lifetimes were kept counts as used now.
  bool knownUse = record->count("used") > 0;
  int64_t used = knownUse ? data::Int64(*record, "used") : now;
  // Idle time decides, not age: with the default 90 days a session ends after more than 7776000
  // seconds without a recorded use.
  if (now - used > sessionLifetimeSeconds_) {
    store_.Remove(kSessions, key, WriteCondition::AtVersion(read.document->version));
    return std::nullopt;
  }
  // Writing on every use would cost a store write per request, so the time is renewed only once it
  // is old enough, a day for the default lifetime. The version condition keeps a renewal from
  // overwriting a record that changed since the read, such as one removed by a sign-out. A failed
  // renewal does not refuse the session.
  if (!knownUse || now - used >= storedjson::RenewEvery(sessionLifetimeSeconds_)) {
    (*record)["used"] = now;
    store_.Put(kSessions, key, storedjson::Encode(*record),
               WriteCondition::AtVersion(read.document->version));
  }
  return subject;
}

void PlatformAccounts::SignOut(std::string_view token) {
  if (!secrets::LooksLikeHex(token, 32)) return;
  store_.Remove(kSessions, secrets::HashToken(token), WriteCondition::Always());
}

std::optional<std::string> PlatformAccounts::IssueCode(const std::string& subject) {
  std::string code = secrets::RandomHex(16);
  DataMap record{{"subject", subject},
                 {"expires", storedjson::NowSeconds() + codeLifetimeSeconds_}};
  StoreWrite write = store_.Put(kCodes, secrets::HashToken(code), storedjson::Encode(record),
                                WriteCondition::Absent());
  if (!write.ok()) return std::nullopt;
  return code;
}

std::optional<std::string> PlatformAccounts::ConsumeCode(std::string_view code) {
  if (!secrets::LooksLikeHex(code, 16)) return std::nullopt;
  std::string key = secrets::HashToken(code);
  StoreRead read = store_.Get(kCodes, key);
  if (!read.ok || !read.document) return std::nullopt;
  // Removing at the version read makes the code single-use even when two requests race.
  StoreWrite removed =
      store_.Remove(kCodes, key, WriteCondition::AtVersion(read.document->version));
  // The code counts as used only if this removal succeeded, so the loser of a race gets nothing.
  // Expiry is checked afterwards, which means an expired code is removed too.
  if (!removed.ok()) return std::nullopt;
  std::optional<DataMap> record = storedjson::Decode(*read.document);
  if (!record || data::Int64(*record, "expires") < storedjson::NowSeconds()) return std::nullopt;
  std::string subject = data::Text(*record, "subject");
  if (subject.empty()) return std::nullopt;
  return subject;
}
