#pragma once

#include "platform/engine/Behaviour.h"

class AuthService;

// Signs the player in at start-up without asking: the account kept from an earlier run, else a
// new guest account; then loads the player's document. A failed guest sign-in (backend not
// reachable) is tried again after a growing wait.
class SignInStarter : public Behaviour {
 public:
  explicit SignInStarter(AuthService& auth) : auth_(auth) {}
  void Start() override;
  // True while a sign-in attempt waits for its answer.
  bool signingIn() const { return signingIn_; }

 private:
  Sequence SignIn();
  AuthService& auth_;
  bool signingIn_ = false;
  float retryDelay_ = 2.0f;
};
