#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class DocumentStore;
class PlatformAccounts;

// A game account as the backend keeps it.
struct AccountInfo {
  std::string userId;
  bool anonymous = true;
  std::map<std::string, std::string> providers;  // provider word to platform identity
};

// The answer of a sign-in or link.
struct AccountResult {
  enum class Status { Ok, BadCredential, Conflict, Failed };
  Status status = Status::Failed;
  AccountInfo account;
  std::string token;  // a new bearer token after a sign-in
  std::string error;  // one plain line when not ok
};

// The game's accounts: guest accounts, accounts of platform identities, linking, bearer tokens
// (long random values kept only as SHA-256 hashes, so they survive a restart and a leaked
// database holds none). A token lasts a lifetime unused, and each use renews it, so a player
// who plays is never signed out; the operator can revoke every token of an account at once.
// VerifyToken is the in-process check that every module uses.
class AccountService {
 public:
  // Ninety days unused.
  static constexpr int64_t kDefaultTokenLifetime = 90 * 24 * 3600;

  AccountService(DocumentStore& store, PlatformAccounts& platform,
                 int64_t tokenLifetimeSeconds = kDefaultTokenLifetime);
  // Makes a guest account and signs it in.
  AccountResult CreateAnonymous();
  // Signs in to the account of the platform identity behind a one-time code, making the
  // account when the identity is new.
  AccountResult SignIn(std::string_view provider, std::string_view code);
  // Links the platform identity behind a code to an account; Conflict when that identity
  // already has an account of its own.
  AccountResult Link(const std::string& userId, std::string_view provider, std::string_view code);
  // The user id a bearer token belongs to, nullopt when the token is unknown, revoked or
  // unused for longer than its lifetime (or the database did not answer: then *unavailable is
  // set, when given). A use renews the token.
  std::optional<std::string> VerifyToken(std::string_view token, bool* unavailable = nullptr);
  // Revokes a token; false when the store failed.
  bool SignOut(std::string_view token);
  // Revokes every token of an account issued until now, on every device; false when the store
  // failed. Other server processes sharing the database see it within kTokenCacheSeconds.
  bool RevokeAllTokens(const std::string& userId);
  // Sets the operator's admin token (from a file or the environment, never built in); empty: no
  // operator.
  void SetOperatorToken(std::string token) { operatorToken_ = std::move(token); }
  // True when a bearer token is the operator's.
  bool IsOperator(std::string_view token) const;
  // The account of a user id.
  std::optional<AccountInfo> Find(const std::string& userId);
  // The platform game services stand-in whose codes this service accepts.
  PlatformAccounts& platform() { return platform_; }

 private:
  std::optional<std::string> IssueToken(const std::string& userId, std::string* error);
  bool SaveAccount(const AccountInfo& account, bool createOnly, std::string* error);

  DocumentStore& store_;
  PlatformAccounts& platform_;
  int64_t tokenLifetime_;
  int64_t renewEvery_;
  std::string operatorToken_;
  // Tokens checked lately, by hash: a revoked token is dropped here at once by this process;
  // other processes sharing the database forget it within kTokenCacheSeconds.
  struct CachedToken {
    std::string userId;
    std::chrono::steady_clock::time_point until;
  };
  std::mutex cacheMutex_;
  std::unordered_map<std::string, CachedToken> tokenCache_;

 public:
  static constexpr int kTokenCacheSeconds = 30;
};
