#pragma once

#include <functional>
#include <string>

#include "platform/ports/AuthService.h"

// An account that is always signed in, so the store keeps what is written (for rules tests that
// need no server; the real sign-in runs in the integration tests). Each device of a test can be
// its own player.
class SignedInAuth : public AuthService {
 public:
  explicit SignedInAuth(std::string userId = "player-1") : user_{std::move(userId), true, {}} {}
  const AuthUser* currentUser() const override { return &user_; }
  void SignInAnonymously(Done) override {}
  void SignInWithCredential(const AuthCredential&, Done) override {}
  void LinkWithCredential(const AuthCredential&, Done) override {}
  void SignOut() override {}
  std::string AccessToken() const override { return {}; }
  int AddStateListener(std::function<void()>) override { return 1; }
  void RemoveStateListener(int) override {}

 private:
  AuthUser user_;
};
