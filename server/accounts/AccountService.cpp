/*
 * Keeps accounts, platform identities, tokens and revocations in four collections of the document
 * store, and builds sign-in, linking and token checks on them. No transaction spans the
 * collections, so the order of writes and their conditions matter: an identity is claimed
 * create-only before its account is written, and linking and token renewal write only at the
 * version they read. IssueToken hands out the raw token and stores its record under the hash;
 * VerifyToken looks that hash up in a short-lived cache guarded by cacheMutex_, then in the store.
 */
#include "server/accounts/AccountService.h"

#include <algorithm>

#include "server/accounts/PlatformAccounts.h"
#include "server/accounts/Secrets.h"
#include "server/accounts/StoredJson.h"
#include "server/storage/DocumentStore.h"

namespace {

constexpr const char* kAccounts = "_accounts";
constexpr const char* kIdentities = "_identities";
constexpr const char* kTokens = "_tokens";
constexpr const char* kRevocations = "_tokenRevocations";
// Used both to make tokens and to check their format, so changing it also changes which existing
// tokens pass the check.
constexpr size_t kTokenBytes = 32;
constexpr size_t kUserIdBytes = 14;

// The provider in front keeps equal subjects of different providers apart: "a:42" and "b:42" are
// two identities.
std::string IdentityKey(std::string_view provider, const std::string& subject) {
  return std::string(provider) + ":" + subject;
}

AccountResult Fail(AccountResult::Status status, std::string error) {
  AccountResult result;
  result.status = status;
  result.error = std::move(error);
  return result;
}

// The user id is left out because it is the key of the document; DecodeAccount has to be given it
// again.
DataMap Encode(const AccountInfo& account) {
  DataMap providers;
  for (const auto& [provider, subject] : account.providers) providers[provider] = subject;
  return DataMap{{"anonymous", account.anonymous}, {"providers", providers}};
}

AccountInfo DecodeAccount(const std::string& userId, const DataMap& record) {
  AccountInfo account;
  account.userId = userId;
  const DataValue* anonymous = data::Find(record, "anonymous");
  // A missing or unreadable flag counts as a guest account.
  account.anonymous = anonymous ? anonymous->AsBool().value_or(true) : true;
  if (const DataMap* providers = data::FindMap(record, "providers")) {
    for (const auto& [provider, subject] : *providers)
      account.providers[provider] = subject.ToText();
  }
  return account;
}

}  // namespace

AccountService::AccountService(DocumentStore& store, PlatformAccounts& platform,
                               int64_t tokenLifetimeSeconds)
    : store_(store),
      platform_(platform),
      tokenLifetime_(tokenLifetimeSeconds),
      renewEvery_(storedjson::RenewEvery(tokenLifetimeSeconds)) {}

std::optional<std::string> AccountService::IssueToken(const std::string& userId,
                                                      std::string* error) {
  std::string token = secrets::RandomHex(kTokenBytes);
  int64_t now = storedjson::NowSeconds();
  // The lifetime is reckoned in seconds from "used", while "issued" is in milliseconds so that it
  // can be compared closely with the time of a revocation.
  DataMap record{
      {"userId", userId}, {"created", now}, {"used", now}, {"issued", storedjson::NowMillis()}};
  StoreWrite write = store_.Put(kTokens, secrets::HashToken(token), storedjson::Encode(record),
                                WriteCondition::Absent());
  if (!write.ok()) {
    if (error) *error = write.error.empty() ? "cannot store the token" : write.error;
    return std::nullopt;
  }
  return token;
}

// With createOnly an existing record is left untouched and reported as a conflict, which SignIn
// relies on when two calls make the same account.
bool AccountService::SaveAccount(const AccountInfo& account, bool createOnly, std::string* error) {
  StoreWrite write = store_.Put(kAccounts, account.userId, storedjson::Encode(Encode(account)),
                                createOnly ? WriteCondition::Absent() : WriteCondition::Always());
  if (!write.ok()) {
    if (error) *error = write.conflict() ? "account exists" : write.error;
    return false;
  }
  return true;
}

AccountResult AccountService::CreateAnonymous() {
  AccountResult result;
  result.account.userId = secrets::RandomHex(kUserIdBytes);
  result.account.anonymous = true;
  // The account is stored before the token, so no token is handed out for an account that could
  // not be saved.
  if (!SaveAccount(result.account, true, &result.error))
    return Fail(AccountResult::Status::Failed, result.error);
  std::optional<std::string> token = IssueToken(result.account.userId, &result.error);
  if (!token) return Fail(AccountResult::Status::Failed, result.error);
  result.token = *token;
  result.status = AccountResult::Status::Ok;
  return result;
}

AccountResult AccountService::SignIn(std::string_view provider, std::string_view code) {
  // Checked before the code is consumed, so a wrong provider does not use up a one-time code.
  if (provider != PlatformAccounts::kProvider) {
    return Fail(AccountResult::Status::BadCredential, "unknown provider");
  }
  std::optional<std::string> subject = platform_.ConsumeCode(code);
  if (!subject) {
    return Fail(AccountResult::Status::BadCredential, "authorisation code invalid or expired");
  }
  std::string identityKey = IdentityKey(provider, *subject);
  std::string userId;
  StoreRead identity = store_.Get(kIdentities, identityKey);
  // A failed read must not pass for a missing identity, or the code below would try to claim it
  // for a fresh user id.
  if (!identity.ok) return Fail(AccountResult::Status::Failed, identity.error);
  if (identity.document) {
    userId = data::Text(storedjson::Decode(*identity.document).value_or(DataMap{}), "userId");
  }
  if (userId.empty()) {
    // A new identity: claim it first (create-only, so two racing sign-ins agree on one account).
    std::string candidate = secrets::RandomHex(kUserIdBytes);
    StoreWrite claim =
        store_.Put(kIdentities, identityKey, storedjson::Encode(DataMap{{"userId", candidate}}),
                   WriteCondition::Absent());
    if (claim.ok()) {
      userId = candidate;
    } else if (claim.conflict()) {
      // Another sign-in claimed the identity between the read and the write, so its user id is
      // taken and the candidate is dropped.
      StoreRead again = store_.Get(kIdentities, identityKey);
      if (again.ok && again.document) {
        userId = data::Text(storedjson::Decode(*again.document).value_or(DataMap{}), "userId");
      }
    }
    // Also reached when the stored identity has no readable user id: the claim conflicts and the
    // second read comes back just as empty.
    if (userId.empty()) return Fail(AccountResult::Status::Failed, "cannot record the identity");
  }
  std::optional<AccountInfo> account = Find(userId);
  if (!account) {
    // The identity's account is new (or was never written): make it now.
    account = AccountInfo{userId, false, {{std::string(provider), *subject}}};
    std::string error;
    // Find also returns nothing when a read fails, so the account may exist after all. Creating
    // only if absent keeps such a record from being overwritten, and the second Find picks it up.
    if (!SaveAccount(*account, true, &error)) {
      account = Find(userId);
      if (!account) return Fail(AccountResult::Status::Failed, error);
    }
  }
  AccountResult result;
  result.account = *account;
  std::optional<std::string> token = IssueToken(userId, &result.error);
  if (!token) return Fail(AccountResult::Status::Failed, result.error);
  result.token = *token;
  result.status = AccountResult::Status::Ok;
  return result;
}

AccountResult AccountService::Link(const std::string& userId, std::string_view provider,
                                   std::string_view code) {
  if (provider != PlatformAccounts::kProvider) {
    return Fail(AccountResult::Status::BadCredential, "unknown provider");
  }
  // Looked up before the code is consumed, so an unknown account does not use it up.
  std::optional<AccountInfo> account = Find(userId);
  if (!account) return Fail(AccountResult::Status::Failed, "account not found");
  std::optional<std::string> subject = platform_.ConsumeCode(code);
  if (!subject) {
    return Fail(AccountResult::Status::BadCredential, "authorisation code invalid or expired");
  }
  auto linked = account->providers.find(std::string(provider));
  if (linked != account->providers.end()) {
    // Linking the same identity again succeeds without writing anything.
    if (linked->second == *subject) {
      AccountResult result;
      result.status = AccountResult::Status::Ok;
      result.account = *account;
      return result;
    }
    return Fail(AccountResult::Status::Conflict,
                "this account is already linked to another identity of that provider");
  }
  std::string identityKey = IdentityKey(provider, *subject);
  StoreWrite claim =
      store_.Put(kIdentities, identityKey, storedjson::Encode(DataMap{{"userId", userId}}),
                 WriteCondition::Absent());
  if (claim.conflict()) {
    StoreRead owner = store_.Get(kIdentities, identityKey);
    std::string ownerId;
    if (owner.ok && owner.document) {
      ownerId = data::Text(storedjson::Decode(*owner.document).value_or(DataMap{}), "userId");
    }
    // A conflict with this same user is a claim whose account update may not have finished, so
    // going on completes the link.
    if (ownerId != userId) {
      return Fail(AccountResult::Status::Conflict, "that identity already has an account");
    }
  } else if (!claim.ok()) {
    return Fail(AccountResult::Status::Failed, claim.error);
  }
  // Update the account record at the version read, retrying when something else changed it.
  for (int attempt = 0; attempt < 8; ++attempt) {
    StoreRead read = store_.Get(kAccounts, userId);
    if (!read.ok || !read.document) break;
    // Decoded afresh on each attempt, so a provider linked by someone else in the meantime is
    // kept.
    AccountInfo current =
        DecodeAccount(userId, storedjson::Decode(*read.document).value_or(DataMap{}));
    current.anonymous = false;
    current.providers[std::string(provider)] = *subject;
    StoreWrite write = store_.Put(kAccounts, userId, storedjson::Encode(Encode(current)),
                                  WriteCondition::AtVersion(read.document->version));
    if (write.ok()) {
      AccountResult result;
      result.status = AccountResult::Status::Ok;
      result.account = current;
      return result;
    }
    // Only a version conflict is worth another attempt. The identity stays claimed for this user,
    // so a later Link with a new code can pick up from there.
    if (!write.conflict()) break;
  }
  return Fail(AccountResult::Status::Failed, "cannot update the account");
}

std::optional<std::string> AccountService::VerifyToken(std::string_view token, bool* unavailable) {
  if (unavailable) *unavailable = false;
  // Malformed text is turned away before any hashing or store access.
  if (!secrets::LooksLikeHex(token, kTokenBytes)) return std::nullopt;
  std::string key = secrets::HashToken(token);
  // Taken before the store is read, so the time spent on those reads counts against the life of
  // the cache entry.
  auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(cacheMutex_);
    auto it = tokenCache_.find(key);
    if (it != tokenCache_.end() && it->second.until > now) return it->second.userId;
  }
  StoreRead read = store_.Get(kTokens, key);
  if (!read.ok && unavailable) *unavailable = true;
  if (!read.ok || !read.document) return std::nullopt;
  std::optional<DataMap> record = storedjson::Decode(*read.document);
  if (!record) return std::nullopt;
  std::string userId = data::Text(*record, "userId");
  if (userId.empty()) return std::nullopt;
  int64_t nowSeconds = storedjson::NowSeconds();
  // A token from before lifetimes were kept counts as used now.
  bool knownUse = record->count("used") > 0;
  int64_t used = knownUse ? data::Int64(*record, "used") : nowSeconds;
  // Removes the record only at the version read, so one that another process has just changed is
  // left alone. The outcome is ignored because this check refuses the token either way.
  auto forget = [&] {
    store_.Remove(kTokens, key, WriteCondition::AtVersion(read.document->version));
    return std::nullopt;
  };
  // A token last used exactly one lifetime ago still passes; one second more and it is removed.
  if (nowSeconds - used > tokenLifetime_) return forget();
  StoreRead revocation = store_.Get(kRevocations, userId);
  // Without an answer about revocation the token is refused, and the caller can tell this from a
  // bad token by the flag.
  if (!revocation.ok) {
    if (unavailable) *unavailable = true;
    return std::nullopt;
  }
  if (revocation.document) {
    // Records without "issued" fall back to "created", turned into milliseconds: 1,000 s becomes
    // 1,000,000. The comparison below includes equality, so a token issued in the same millisecond
    // as the revocation is dropped too.
    int64_t issued = record->count("issued") ? data::Int64(*record, "issued")
                                             : data::Int64(*record, "created") * 1000;
    std::optional<DataMap> revoked = storedjson::Decode(*revocation.document);
    if (revoked && issued <= data::Int64(*revoked, "before")) return forget();
  }
  // The use is written back only when renewEvery_ has passed, which spares a store write on each
  // check. A record with no "used" is written at once, so that its lifetime starts to run.
  if (!knownUse || nowSeconds - used >= renewEvery_) {
    (*record)["used"] = nowSeconds;
    used = nowSeconds;
    // Another process renewing it meanwhile is as good.
    store_.Put(kTokens, key, storedjson::Encode(*record),
               WriteCondition::AtVersion(read.document->version));
  }
  // Kept no longer than until the next renewal is due, so a token in use never runs out.
  int64_t keep = std::min<int64_t>(kTokenCacheSeconds, used + renewEvery_ - nowSeconds);
  // Happens only when renewEvery_ is not positive; each check then goes to the store.
  if (keep <= 0) return userId;
  std::lock_guard lock(cacheMutex_);
  // Bounds the memory used. Emptying the whole cache costs no more than a new store lookup for
  // each token still in use.
  if (tokenCache_.size() > 100'000) tokenCache_.clear();
  tokenCache_[key] = CachedToken{userId, now + std::chrono::seconds(keep)};
  return userId;
}

bool AccountService::SignOut(std::string_view token) {
  // Text that cannot be a token has nothing to revoke, so it counts as signed out.
  if (!secrets::LooksLikeHex(token, kTokenBytes)) return true;
  std::string key = secrets::HashToken(token);
  {
    std::lock_guard lock(cacheMutex_);
    tokenCache_.erase(key);
  }
  return store_.Remove(kTokens, key, WriteCondition::Always()).ok();
}

bool AccountService::IsOperator(std::string_view token) const {
  // The first test matters when no operator token is set: an empty bearer token would otherwise
  // match the empty setting.
  return !operatorToken_.empty() && secrets::Equal(token, operatorToken_);
}

bool AccountService::RevokeAllTokens(const std::string& userId) {
  // Only the moment of revocation is stored, not a list of tokens. VerifyToken compares it with
  // the issue time of each token it reads, so tokens issued later stay valid.
  DataMap record{{"before", storedjson::NowMillis()}};
  bool stored =
      store_.Put(kRevocations, userId, storedjson::Encode(record), WriteCondition::Always()).ok();
  // After the store, so no check still reading the old state can put a token back.
  std::lock_guard lock(cacheMutex_);
  // The cache is keyed by token hash, so finding a user's entries takes a walk through all of it.
  std::erase_if(tokenCache_, [&](const auto& entry) { return entry.second.userId == userId; });
  return stored;
}

// A failed read, a missing record and an unreadable one all give nullopt, so callers must not take
// it as proof that the account does not exist.
std::optional<AccountInfo> AccountService::Find(const std::string& userId) {
  StoreRead read = store_.Get(kAccounts, userId);
  if (!read.ok || !read.document) return std::nullopt;
  std::optional<DataMap> record = storedjson::Decode(*read.document);
  if (!record) return std::nullopt;
  return DecodeAccount(userId, *record);
}
