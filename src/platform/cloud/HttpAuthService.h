#pragma once

#include <map>
#include <memory>

#include "platform/ports/AuthService.h"

class CloudSession;
class HttpWorker;

// The authentication service over HTTP. The sign-in is kept in the player's data folder (the
// token file, readable by the player only), restored at start-up and announced once through the
// state notification; the server then confirms it in the background. A kept sign-in that cannot
// be read, or that the server refuses, is put aside (never deleted: the progress stays reachable)
// and told as the kept sign-in's problem; no guest is made over it until the player agrees. One
// put aside earlier is tried again at the next start and restored when the server takes it.
class HttpAuthService : public AuthService {
 public:
  HttpAuthService(HttpWorker& worker, CloudSession& session);

  const AuthUser* currentUser() const override { return user_.get(); }
  std::string AccessToken() const override;
  void SignInAnonymously(Done done) override;
  void SignInWithCredential(const AuthCredential& credential, Done done) override;
  void LinkWithCredential(const AuthCredential& credential, Done done) override;
  void SignOut() override;
  std::string keptSignInProblem() const override { return problem_; }
  void AgreeToNewGuest() override;
  void RetryKeptSignIn(Done done) override;
  int AddStateListener(std::function<void()> listener) override;
  void RemoveStateListener(int id) override;

 private:
  // Runs a sign-in request and, on success, keeps and announces the new account.
  void SignIn(const std::string& path, const std::string& body, Done done);
  // Asks the server whether a kept token still holds; restoring says it was put aside and comes
  // back when the server takes it.
  void Confirm(const std::string& token, bool restoring, Done done = {});
  void SetUser(std::unique_ptr<AuthUser> user);
  void Notify();

  HttpWorker& worker_;
  CloudSession& session_;
  std::unique_ptr<AuthUser> user_;  // main thread only
  std::string problem_;             // main thread only
  std::map<int, std::function<void()>> listeners_;
  int nextListenerId_ = 1;
};
