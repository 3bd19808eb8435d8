/*
 * Signs the player in to the platform backend, keeps the resulting session on disk and uses it as
 * the bearer token for later requests. Main-thread calls copy session_ into a worker job, and the
 * job's answer returns through Deliver, where session_ may be changed. Sign-in either confirms a
 * session already held or asks the prompt for a login, and both paths report through the same done
 * callback. Achievements involve no request: they go to the keeper or to a set in memory.
 */
#include "platform/cloud/PlatformGameServices.h"

#include <algorithm>

#include "common/DataJson.h"
#include "common/Log.h"
#include "platform/cloud/HttpWorker.h"

namespace {

HttpClient::Headers Bearer(const std::string& token) {
  return {{"Authorization", "Bearer " + token}};
}

// A body that does not parse, or is not a JSON object, gives an empty text, which the callers
// treat as a failed request.
std::string TextField(const std::string& body, const char* key) {
  std::optional<DataValue> value = datajson::ReadLeniently(body);
  return value && value->AsMap() ? data::Text(*value->AsMap(), key) : "";
}

}  // namespace

PlatformGameServices::PlatformGameServices(const std::string& serverUrl,
                                           const std::filesystem::path& dataFolder,
                                           MainThreadQueue& mainThread, LoginPrompt prompt)
    : sessionFile_(dataFolder / "platform-session.json", "session"),
      prompt_(std::move(prompt)),
      worker_(std::make_unique<HttpWorker>(serverUrl, mainThread)) {
  // An unreadable platform session is put aside by the file: the player signs in again.
  KeptSignIn kept = sessionFile_.Load();
  // In any other state session_ stays empty, and an empty session_ is what signed out means
  // throughout this class.
  if (kept.state == KeptSignIn::State::Kept) session_ = data::Text(kept.content, "session");
}

PlatformGameServices::~PlatformGameServices() = default;

void PlatformGameServices::SignIn(bool interactive, std::function<void(bool ok)> done) {
  if (!session_.empty()) {
    // A kept session: confirm it with the platform before calling the player signed in.
    std::string session = session_;
    worker_->Run([this, session, interactive, done](HttpClient& client) {
      HttpReply reply = client.Send("GET", "/v1/platform/me", "", Bearer(session));
      worker_->Deliver([this, reply, session, interactive, done] {
        if (reply.status == 200) {
          if (done) done(true);
          return;
        }
        // Only a 401 discards the session. The comparison makes sure that it is still the session
        // that was asked about, since session_ may have changed while the request ran.
        if (reply.status == 401 && session_ == session) {
          session_.clear();
          sessionFile_.Clear();
          // With session_ now empty, this second call takes the prompt or the refusal path below,
          // so it cannot loop.
          SignIn(interactive, done);
          return;
        }
        // Other failures, such as an unreachable server, report false but keep the session, so a
        // later SignIn can confirm it again.
        Log::Warning("platform: cannot confirm the platform sign-in: " + reply.error);
        if (done) done(false);
      });
    });
    return;
  }
  if (!interactive || !prompt_) {
    // The refusal goes through the main thread queue like the network answers, instead of calling
    // done from here.
    worker_->Deliver([done] {
      if (done) done(false);
    });
    return;
  }
  prompt_([this, done](std::optional<PlatformLogin> login) {
    if (!login) {
      if (done) done(false);
      return;
    }
    SignInWith(*login, done);
  });
}

// Account creation and sign-in send the same body in one job, so sign-in is tried only after a 201
// for the new account. A 200 reply without a token counts as refused.
void PlatformGameServices::SignInWith(const PlatformLogin& login,
                                      std::function<void(bool ok)> done) {
  std::string body = datajson::ToText(DataMap{{"name", login.name}, {"password", login.password}});
  bool create = login.createAccount;
  worker_->Run([this, body, create, done](HttpClient& client) {
    if (create) {
      HttpReply made = client.Send("POST", "/v1/platform/accounts", body);
      if (made.status != 201) {
        Log::Warning("platform: cannot make the platform account (" + std::to_string(made.status) +
                     ")");
        worker_->Deliver([done] {
          if (done) done(false);
        });
        return;
      }
    }
    HttpReply reply = client.Send("POST", "/v1/platform/signin", body);
    std::string session = reply.status == 200 ? TextField(reply.body, "token") : "";
    if (session.empty()) {
      Log::Warning("platform: sign-in refused (" + std::to_string(reply.status) + ")");
    } else {
      // The file is written on the worker thread, while session_ waits for the delivered answer
      // because only the main thread touches it. If saving fails, the session still serves for
      // this run.
      sessionFile_.Save(DataMap{{"session", session}});
    }
    worker_->Deliver([this, session, done] {
      if (!session.empty()) session_ = session;
      if (done) done(!session.empty());
    });
  });
}

void PlatformGameServices::RequestServerAuthCode(
    std::function<void(std::optional<std::string>)> done) {
  if (session_.empty()) {
    worker_->Deliver([done] {
      if (done) done(std::nullopt);
    });
    return;
  }
  // Copied here because the job runs on the worker thread, which must not read session_.
  std::string session = session_;
  worker_->Run([this, session, done](HttpClient& client) {
    HttpReply reply = client.Send("POST", "/v1/platform/authcode", "{}", Bearer(session));
    std::string code = reply.status == 200 ? TextField(reply.body, "code") : "";
    if (code.empty())
      Log::Warning("platform: no server authorisation code (" + std::to_string(reply.status) + ")");
    worker_->Deliver([code, done] {
      if (done) done(code.empty() ? std::nullopt : std::optional<std::string>(code));
    });
  });
}

void PlatformGameServices::ReportAchievement(const std::string& id, double progress) {
  if (session_.empty() || id.empty()) return;
  // The cast cuts off the fraction, so 99.9 is logged as 99% and stays locked; unlocking needs 100
  // or more.
  if (progress < 100.0) {
    Log::Info("platform: achievement " + id + " at " + std::to_string(static_cast<int>(progress)) +
              "%");
    return;
  }
  std::vector<std::string> unlocked = unlockedAchievements();
  if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) return;  // once only
  unlocked.push_back(id);
  // A keeper counts only when both functions are set, the same test as in unlockedAchievements, so
  // reads and writes use the same store.
  if (keeper_.read && keeper_.write) {
    keeper_.write(unlocked);
  } else {
    achievements_.insert(id);
  }
  Log::Info("platform: achievement unlocked: " + id);
}

std::vector<std::string> PlatformGameServices::unlockedAchievements() const {
  if (keeper_.read && keeper_.write) return keeper_.read();
  return {achievements_.begin(), achievements_.end()};
}

void PlatformGameServices::SignOut() {
  if (session_.empty()) return;
  std::string session = session_;
  // The session is forgotten locally before the server is told, so signing out works offline; the
  // job carries its own copy and its reply is ignored.
  session_.clear();
  sessionFile_.Clear();
  worker_->Run([session](HttpClient& client) {
    client.Send("POST", "/v1/platform/signout", "{}", Bearer(session));
  });
}
