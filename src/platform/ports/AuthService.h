#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The signed-in account.
struct AuthUser {
  std::string userId;
  bool anonymous = true;
  std::vector<std::string> providers;  // linked platform providers, such as "playgames"
};

// A platform credential: the provider and a one-time server authorisation code.
struct AuthCredential {
  std::string provider;
  std::string code;
};

// The answer to a sign-in, link or account request.
struct AuthResult {
  bool ok = false;
  bool conflict = false;  // link refused: that platform identity already has an account
  std::string error;      // one plain line when not ok
};

// The authentication service: anonymous accounts, sign-in with a platform credential, linking a
// credential to the current account, sign-out, and a notification when the sign-in state
// changes. Answers and notifications arrive on the main thread.
class AuthService {
 public:
  using Done = std::function<void(const AuthResult&)>;
  virtual ~AuthService() = default;
  // The signed-in account, or nullptr.
  virtual const AuthUser* currentUser() const = 0;
  // Signs in as a new guest, or as the guest of an earlier run when its token is kept; refused
  // while the kept sign-in has a problem the player has not settled.
  virtual void SignInAnonymously(Done done) = 0;
  // Signs in to the account of a platform identity (creating it when new).
  virtual void SignInWithCredential(const AuthCredential& credential, Done done) = 0;
  // Links a platform identity to the current account.
  virtual void LinkWithCredential(const AuthCredential& credential, Done done) = 0;
  // Signs out and forgets the kept token.
  virtual void SignOut() = 0;
  // The signed-in account's bearer token, which the room service checks; empty when signed out.
  // It is a secret: never log or show it.
  virtual std::string AccessToken() const = 0;
  // Why the sign-in kept from an earlier run cannot be used (it could not be read, or the server
  // refused it), as one plain line to show the player; empty when there is no such trouble. While
  // there is one, no new guest account is made until the player agrees to it.
  virtual std::string keptSignInProblem() const { return {}; }
  // The player agreed to start over as a new guest; the old sign-in stays on the device.
  virtual void AgreeToNewGuest() {}
  // Reads the kept sign-in again and asks the server whether it holds (the player asked to try
  // again); done tells whether it is back.
  virtual void RetryKeptSignIn(Done done) {
    if (done) done(AuthResult{false, false, "there is no kept sign-in to try"});
  }
  // Calls listener whenever the signed-in account changes; returns an id for removal.
  virtual int AddStateListener(std::function<void()> listener) = 0;
  // Stops calling a listener.
  virtual void RemoveStateListener(int id) = 0;
};
