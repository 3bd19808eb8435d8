#include "app/SignInStarter.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "common/Log.h"
#include "platform/cloud/AuthService.h"
#include "services/CloudManager.h"

void SignInStarter::Start() {
  StartSequence("SignIn", SignIn());
}

Sequence SignInStarter::SignIn() {
  // Let the kept sign-in announce itself first.
  co_await NextFrame();
  while (true) {
    if (auth_.currentUser()) {
      if (CloudManager::instance) CloudManager::instance->LoadYourUser();
      co_return;
    }
    signingIn_ = true;
    auto result = std::make_shared<AuthResult>();
    auto answered = std::make_shared<bool>(false);
    auth_.SignInAnonymously([result, answered](const AuthResult& r) {
      *result = r;
      *answered = true;
    });
    // Built before the co_await: g++ 12 destroys a lambda that copies a captured shared_ptr
    // inside a co_await expression once too often, freeing the flag while the callback holds it.
    std::function<bool()> isAnswered = [answered] { return *answered; };
    co_await Until(isAnswered);
    signingIn_ = false;
    if (result->ok) continue;  // signed in: load on the next turn of the loop
    Log::Error("****** Guest sign-in failed: " + result->error + "; trying again in " +
               std::to_string(static_cast<int>(retryDelay_)) + " s");
    co_await WaitRealtime(retryDelay_);
    retryDelay_ = std::min(retryDelay_ * 2.0f, 60.0f);
  }
}
