/*
 * Signs players in, links, restores and signs out accounts through the accounts API, and tells
 * listeners when the account changes. Requests and most work on the kept sign-in file run as jobs
 * on the worker; their results are delivered to the main thread, where user_, problem_ and the
 * listeners are used. The bearer token lives in the shared session, so other clients see it as
 * soon as a job sets it. The constructor restores a kept sign-in without waiting for the server,
 * and a pending problem_ blocks new guests until the player retries with success, agrees or signs
 * in.
 */
#include "platform/cloud/HttpAuthService.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "platform/cloud/CloudSession.h"
#include "platform/cloud/HttpWorker.h"

namespace {

// The account in an answer of the accounts API.
std::unique_ptr<AuthUser> UserFrom(const DataMap& body) {
  // Without a userId the answer holds no account and the result is null. A missing or non-boolean
  // "anonymous" counts as true.
  auto user = std::make_unique<AuthUser>();
  user->userId = data::Text(body, "userId");
  const DataValue* anonymous = data::Find(body, "anonymous");
  user->anonymous = anonymous ? anonymous->AsBool().value_or(true) : true;
  if (const DataList* providers = data::FindList(body, "providers")) {
    for (const DataValue& provider : *providers) user->providers.push_back(provider.ToText());
  }
  if (user->userId.empty()) return nullptr;
  return user;
}

// The content of the kept sign-in file. The constructor and RetryKeptSignIn read "server" and
// "token" back, and UserFrom the rest, so the keys must stay the same on both sides.
DataMap Kept(const std::string& serverKey, const std::string& token, const AuthUser& user) {
  DataList providers;
  for (const std::string& provider : user.providers) providers.push_back(provider);
  return DataMap{{"server", serverKey},
                 {"token", token},
                 {"userId", user.userId},
                 {"anonymous", user.anonymous},
                 {"providers", providers}};
}

constexpr const char* kUnreadableProblem =
    "Your sign-in on this device could not be read. It was kept aside: your progress is still on "
    "the server. Start over as a new guest?";
constexpr const char* kRefusedProblem =
    "The server did not accept this device's sign-in. It was kept aside: your progress is still "
    "on the server. Start over as a new guest?";

std::optional<DataMap> ParseMap(const std::string& text) {
  std::optional<DataValue> value = datajson::ReadLeniently(text);
  if (!value || !value->AsMap()) return std::nullopt;
  return *value->AsMap();
}

// Gives the transport error when no answer came, otherwise the status followed by the server's own
// text if it sent one, as in "server answered 409: ...".
std::string Problem(const HttpReply& reply) {
  if (!reply.reached()) return reply.error;
  std::optional<DataMap> body = ParseMap(reply.body);
  std::string message = body ? data::Text(*body, "error") : "";
  return "server answered " + std::to_string(reply.status) +
         (message.empty() ? "" : ": " + message);
}

}  // namespace

HttpAuthService::HttpAuthService(HttpWorker& worker, CloudSession& session)
    : worker_(worker), session_(session) {
  KeptSignIn kept = session_.tokenFile().Load();
  // The kept token is used or sent only when the file names this server, so it does not go to
  // another one.
  const bool ours = data::Text(kept.content, "server") == session_.serverKey();
  std::string keptToken = data::Text(kept.content, "token");
  if (kept.state == KeptSignIn::State::Kept && ours) {
    user_ = UserFrom(kept.content);
    // Set before the server has confirmed it, so the game can start offline; Confirm below checks
    // it in the background.
    if (user_) session_.SetToken(keptToken);
  } else if (kept.state == KeptSignIn::State::Unreadable) {
    problem_ = kUnreadableProblem;
  } else if (kept.state == KeptSignIn::State::PutAside) {
    problem_ = kept.content.empty() ? kUnreadableProblem : kRefusedProblem;
    Log::Warning("cloud: " + kept.problem + "; waiting for the player's say");
  }
  // The restored state is announced once, on the main thread, after start-up.
  worker_.Deliver([this] { Notify(); });
  if (user_) {
    Confirm(keptToken, false);
  } else if (kept.state == KeptSignIn::State::PutAside && ours && !keptToken.empty() &&
             UserFrom(kept.content)) {
    // The server may have refused it for a while only: it is asked again.
    Confirm(keptToken, true);
  }
}

// Asks the server whose account the token is. With restoring false it checks the sign-in in use
// and puts it aside on a 401, if the session still has that token; with restoring true it tests
// one put aside and signs it in on a 200. Other failures, such as no connection, leave the kept
// sign-in as it is.
void HttpAuthService::Confirm(const std::string& token, bool restoring, Done done) {
  worker_.Run([this, token, restoring, done](HttpClient& client) {
    HttpReply reply =
        client.Send("GET", "/v1/accounts/me", "", {{"Authorization", "Bearer " + token}});
    auto answer = [this, done](bool ok, std::string error) {
      if (!done) return;
      worker_.Deliver([done, ok, error] { done(AuthResult{ok, false, error}); });
    };
    if (reply.status == 200) {
      std::optional<DataMap> body = ParseMap(reply.body);
      std::shared_ptr<AuthUser> fresh = body ? std::shared_ptr<AuthUser>(UserFrom(*body)) : nullptr;
      if (!fresh) return answer(false, "the server's answer was not understood");
      if (restoring) {
        // The player may have signed in while this job was queued, and that account must not be
        // replaced.
        if (!session_.token().empty()) return answer(false, "another account is signed in");
        Log::Info("cloud: the server takes the sign-in put aside again; it is restored");
        session_.SetToken(token);
        session_.tokenFile().Save(Kept(session_.serverKey(), token, *fresh));
        session_.tokenFile().SettlePutAside();
        worker_.Deliver([this, fresh] {
          // Checked again on the main thread, where user_ may have been set since the job looked
          // at the token.
          if (user_) return;
          problem_.clear();
          SetUser(std::make_unique<AuthUser>(*fresh));
        });
        return answer(true, "");
      }
      session_.tokenFile().Save(Kept(session_.serverKey(), token, *fresh));
      worker_.Deliver([this, fresh] {
        // An answer that arrives after a sign-out or a change of account does not touch user_. The
        // user id is unchanged, so listeners are not called.
        if (user_ && user_->userId == fresh->userId) *user_ = *fresh;
      });
    } else if (reply.status == 401 && !restoring && session_.token() == token) {
      // The account's progress is still on the server: the sign-in goes aside, not away, and
      // neither does the local copy of its documents.
      std::filesystem::path aside = session_.tokenFile().PutAside("refused", true);
      Log::Warning("cloud: the server refused the kept sign-in; it was put aside in " +
                   aside.filename().string() + " and the game waits for the player's say");
      session_.SetToken("");
      worker_.Deliver([this, token] {
        problem_ = kRefusedProblem;
        user_.reset();
        Notify();
      });
    } else if (reply.status == 401) {
      Log::Warning("cloud: the server still refuses the sign-in put aside");
    }
    // Unreachable: the kept sign-in stays, so the game can play from the cache.
    answer(reply.status == 200,
           reply.status == 401 ? "the server still refuses it" : Problem(reply));
  });
}

void HttpAuthService::RetryKeptSignIn(Done done) {
  if (user_) {
    // Delivered rather than called directly, so done runs after this method has returned, as on
    // the other paths.
    worker_.Deliver([done] {
      if (done) done(AuthResult{true, false, ""});
    });
    return;
  }
  // The file is read again on the worker, as every other use of it: the player may have mended
  // it (or the disk) meanwhile.
  worker_.Run([this, done](HttpClient&) {
    KeptSignIn kept = session_.tokenFile().Load();
    const bool ours = data::Text(kept.content, "server") == session_.serverKey();
    std::string token = data::Text(kept.content, "token");
    std::shared_ptr<AuthUser> user =
        kept.content.empty() ? nullptr : std::shared_ptr<AuthUser>(UserFrom(kept.content));
    if (!ours || token.empty() || !user) {
      worker_.Deliver([done] {
        if (done) done(AuthResult{false, false, "the sign-in on this device still cannot be read"});
      });
      return;
    }
    if (kept.state == KeptSignIn::State::Kept) {
      // Readable again: it is used as at a start, and the server confirms it behind.
      session_.SetToken(token);
      // done reports success before the server has answered; if the server then refuses the token,
      // Confirm puts the sign-in aside and sets problem_.
      worker_.Deliver([this, user, token, done] {
        if (!user_) {
          problem_.clear();
          SetUser(std::make_unique<AuthUser>(*user));
        }
        Confirm(token, false);
        if (done) done(AuthResult{true, false, ""});
      });
      return;
    }
    // Still put aside, so the server decides first, and done waits for its answer.
    Confirm(token, true, done);
  });
}

void HttpAuthService::AgreeToNewGuest() {
  if (problem_.empty()) return;
  Log::Info("cloud: the player agreed to a new guest; the old sign-in stays on the device");
  // Clearing this lets SignInAnonymously through again; it refuses while a problem is set and no
  // user is signed in.
  problem_.clear();
  // On the worker, as every other change of the kept sign-in, and before the guest is made.
  worker_.Run([this](HttpClient&) { session_.tokenFile().SettlePutAside(); });
  Notify();
}

// Shared by guest and credential sign-in. Success needs status 200, a user id and a token;
// anything else leaves the current token, file and user untouched.
void HttpAuthService::SignIn(const std::string& path, const std::string& body, Done done) {
  worker_.Run([this, path, body, done = std::move(done)](HttpClient& client) {
    HttpReply reply = client.Send("POST", path, body);
    AuthResult result;
    std::shared_ptr<AuthUser> user;
    std::optional<DataMap> answer = reply.status == 200 ? ParseMap(reply.body) : std::nullopt;
    if (answer) user = UserFrom(*answer);
    std::string token = answer ? data::Text(*answer, "token") : "";
    if (user && !token.empty()) {
      result.ok = true;
      session_.SetToken(token);
      session_.tokenFile().Save(Kept(session_.serverKey(), token, *user));
    } else {
      result.error =
          reply.status == 200 ? "the server's answer was not understood" : Problem(reply);
      Log::Warning("cloud: sign-in failed: " + result.error);
    }
    worker_.Deliver([this, done, result, user] {
      // The user is set before done runs, so done already finds the new account.
      if (result.ok) SetUser(std::make_unique<AuthUser>(*user));
      if (done) done(result);
    });
  });
}

void HttpAuthService::SignInAnonymously(Done done) {
  if (!problem_.empty() && !user_) {
    // A new guest would take the place of the account the kept sign-in leads to.
    worker_.Deliver([done] {
      if (done) done(AuthResult{false, false, "the kept sign-in waits for the player's say"});
    });
    return;
  }
  if (user_ && user_->anonymous) {
    // The guest of an earlier run is still signed in.
    worker_.Deliver([done] {
      if (done) done(AuthResult{true, false, ""});
    });
    return;
  }
  SignIn("/v1/accounts/anonymous", "{}", std::move(done));
}

void HttpAuthService::SignInWithCredential(const AuthCredential& credential, Done done) {
  std::string body =
      datajson::ToText(DataMap{{"provider", credential.provider}, {"code", credential.code}});
  SignIn("/v1/accounts/signin", body, std::move(done));
}

void HttpAuthService::LinkWithCredential(const AuthCredential& credential, Done done) {
  if (!user_) {
    worker_.Deliver([done] {
      if (done) done(AuthResult{false, false, "no account is signed in"});
    });
    return;
  }
  std::string body =
      datajson::ToText(DataMap{{"provider", credential.provider}, {"code", credential.code}});
  worker_.Run([this, body, done = std::move(done)](HttpClient& client) {
    std::string token = session_.token();
    HttpReply reply = client.Send("POST", "/v1/accounts/link", body, session_.AuthHeaders());
    AuthResult result;
    std::shared_ptr<AuthUser> user;
    std::optional<DataMap> answer = reply.status == 200 ? ParseMap(reply.body) : std::nullopt;
    if (answer) user = UserFrom(*answer);
    if (user) {
      result.ok = true;
      session_.tokenFile().Save(Kept(session_.serverKey(), token, *user));
    } else {
      // 409 alone sets conflict, which lets the caller tell it from other failures.
      result.conflict = reply.status == 409;
      result.error = Problem(reply);
      Log::Warning("cloud: linking failed: " + result.error);
    }
    worker_.Deliver([this, done, result, user] {
      // Linking keeps the account (and its user id): no state notification.
      if (result.ok && user_ && user_->userId == user->userId) *user_ = *user;
      if (done) done(result);
    });
  });
}

void HttpAuthService::SignOut() {
  // Copied first, because the job below still needs it to end the session on the server after the
  // local token is gone. The device is signed out at once, even if the server cannot be reached.
  std::string token = session_.token();
  session_.SetToken("");
  session_.tokenFile().Clear();
  worker_.Run([this, token](HttpClient& client) {
    if (!token.empty()) {
      HttpReply reply =
          client.Send("POST", "/v1/accounts/signout", "{}", {{"Authorization", "Bearer " + token}});
      if (reply.status != 204) Log::Warning("cloud: the server did not confirm the sign-out");
    }
    // No data of this account stays on the device for the next one.
    session_.cache().Clear();
  });
  if (user_) {
    user_.reset();
    worker_.Deliver([this] { Notify(); });
  }
}

// Runs on the main thread. Both fields are final before Notify, since listeners may read them.
void HttpAuthService::SetUser(std::unique_ptr<AuthUser> user) {
  user_ = std::move(user);
  if (user_) problem_.clear();  // an account the player signed in to replaces the old one
  Notify();
}

void HttpAuthService::Notify() {
  // Copy first: a listener may add or remove listeners.
  auto listeners = listeners_;
  // Because of the copy, a listener removed during this round is still called once more, and one
  // added waits for the next.
  for (auto& [id, listener] : listeners) {
    if (listener) listener();
  }
}

int HttpAuthService::AddStateListener(std::function<void()> listener) {
  // Ids count up and are not reused, so a late RemoveStateListener with an old id does not hit a
  // newer listener.
  int id = nextListenerId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void HttpAuthService::RemoveStateListener(int id) {
  listeners_.erase(id);
}

// Tied to user_: on a first sign-in, the token a worker job has just set is not returned until
// SetUser has run on the main thread.
std::string HttpAuthService::AccessToken() const {
  return user_ ? session_.token() : std::string();
}
