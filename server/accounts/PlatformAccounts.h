#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DocumentStore;

// The stand-in of the platform game services on the backend: platform accounts with a name and
// a password (kept only as an Argon2id hash), platform sessions for a signed-in device, and
// one-time, short-lived server authorisation codes that the game's accounts accept as a
// credential of the provider "playgames".
class PlatformAccounts {
 public:
  // The provider word the codes stand for.
  static constexpr const char* kProvider = "playgames";

  enum class Status { Ok, Invalid, Taken, WrongPassword, Failed };

  // Sessions last sessionLifetimeSeconds unused; each use renews them.
  PlatformAccounts(DocumentStore& store, int64_t codeLifetimeSeconds,
                   int64_t sessionLifetimeSeconds = 90 * 24 * 3600);
  // The key of the account a name signs in to (names are the same in any letter case), short
  // whatever was sent.
  static std::string AccountKey(std::string_view name);
  // Makes a platform account. Names are 3 to 32 letters, digits, "_", "-" or "."; passwords 8
  // to 128 bytes.
  Status Register(std::string_view name, std::string_view password, std::string* error);
  // Signs a device in with name and password; gives a platform session token.
  Status SignIn(std::string_view name, std::string_view password, std::string* token,
                std::string* error);
  // The platform identity behind a session token, nullopt when it is unknown or was unused for
  // longer than its lifetime. A use renews it.
  std::optional<std::string> VerifySession(std::string_view token);
  // Ends a platform session.
  void SignOut(std::string_view token);
  // A new one-time server authorisation code for a platform identity.
  std::optional<std::string> IssueCode(const std::string& subject);
  // Uses up a code: the platform identity it was issued for, nullopt when it is unknown,
  // expired or already used.
  std::optional<std::string> ConsumeCode(std::string_view code);

 private:
  DocumentStore& store_;
  int64_t codeLifetimeSeconds_;
  int64_t sessionLifetimeSeconds_;
  std::string dummyHash_;  // checked for unknown names so both answers take as long
};
