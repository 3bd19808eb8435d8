/*
 * Serves game accounts and platform accounts over HTTP. Start reads the limits from the
 * configuration, builds two rate limiters and then registers the routes, whose handlers parse the
 * request, call AccountService or PlatformAccounts and turn the returned status into an HTTP
 * answer. The four routes that make accounts or sign in share one limiter per client address, and
 * platform sign-in also asks a second one per account name. A platform session is exchanged for a
 * one-time code, the kind of credential that the game sign-in and link routes take.
 */
#include "server/accounts/AccountsModule.h"

#include <algorithm>
#include <cctype>

#include "common/Log.h"
#include "server/accounts/AccountService.h"
#include "server/accounts/PlatformAccounts.h"
#include "server/http/HttpJson.h"
#include "server/http/HttpService.h"
#include "server/http/Metrics.h"
#include "server/http/ServerConfig.h"
#include "server/http/ServerModule.h"

namespace {

// Only the provider words go out; the subject kept beside each one stays on the server. Anonymous
// creation and sign-in add the token to this map afterwards, while link and me send it as it is.
DataMap AccountJson(const AccountInfo& account) {
  DataList providers;
  for (const auto& [provider, subject] : account.providers) providers.push_back(provider);
  return DataMap{
      {"userId", account.userId}, {"anonymous", account.anonymous}, {"providers", providers}};
}

// The answer of a failed sign-in or link.
void SendFailure(HttpResponse& response, const AccountResult& result, int badCredential) {
  // The caller picks the code for a refused credential because its meaning differs by route: 400
  // for anonymous creation, 401 for sign-in and 403 for link.
  switch (result.status) {
    case AccountResult::Status::BadCredential:
      httpjson::SendError(response, badCredential, result.error);
      break;
    case AccountResult::Status::Conflict:
      httpjson::SendError(response, 409, result.error);
      break;
    // Any other status is logged with its cause, while the client gets a fixed text that tells
    // nothing about it.
    default:
      Log::Error("accounts: " + result.error);
      httpjson::SendError(response, 500, "accounts unavailable");
      break;
  }
}

// Reads {"provider": text, "code": text}; answers 400 and returns false when the body is wrong.
bool ReadCredential(const HttpRequest& request, HttpResponse& response, std::string* provider,
                    std::string* code) {
  std::string error;
  std::optional<DataMap> body = httpjson::ParseObject(request.body, &error);
  if (!body) {
    httpjson::SendError(response, 400, error);
    return false;
  }
  // Both fields are checked before either output is written. On false the answer is already set,
  // so the calling handler must return without touching the response again.
  const DataValue* p = data::Find(*body, "provider");
  const DataValue* c = data::Find(*body, "code");
  if (!p || !p->AsText() || !c || !c->AsText()) {
    httpjson::SendError(response, 400, "expected {\"provider\": text, \"code\": text}");
    return false;
  }
  *provider = *p->AsText();
  *code = *c->AsText();
  return true;
}

// Reads {"name": text, "password": text}.
bool ReadLogin(const HttpRequest& request, HttpResponse& response, std::string* name,
               std::string* password) {
  std::string error;
  std::optional<DataMap> body = httpjson::ParseObject(request.body, &error);
  if (!body) {
    httpjson::SendError(response, 400, error);
    return false;
  }
  // Same contract as ReadCredential. Only presence and type are checked here; the rules on length
  // and characters belong to PlatformAccounts.
  const DataValue* n = data::Find(*body, "name");
  const DataValue* p = data::Find(*body, "password");
  if (!n || !n->AsText() || !p || !p->AsText()) {
    httpjson::SendError(response, 400, "expected {\"name\": text, \"password\": text}");
    return false;
  }
  *name = *n->AsText();
  *password = *p->AsText();
  return true;
}

}  // namespace

// The defaults are repeated as fallbacks in the GetInt calls of Start and RegisterPlatform, so a
// change to one has to be made in both places.
std::vector<ServerOption> AccountsModule::Options() const {
  return {
      {"code-lifetime", "120", "seconds a platform authorisation code stays valid"},
      {"accounts-rate", "2",
       "account creations and password sign-ins a second per address (0: off)"},
      {"accounts-burst", "20", "how many of those an address may make at once"},
      {"password-guesses", "10",
       "wrong passwords one platform account may take at once, from any addresses (0: no limit)"},
      {"password-guesses-per-hour", "30",
       "wrong passwords an account may take an hour after those"},
  };
}

// An empty optional admits the request; a response refuses it. Every route given this check draws
// on the same limiter, so an address has one allowance for guest creation, game sign-in, platform
// registration and platform sign-in together. At the default rate of 2 a second, waiting the one
// second named in Retry-After is enough for another request.
std::optional<HttpResponse> AccountsModule::AllowCostly(const HttpRequest& request) {
  if (costlyLimiter_->Allow(request.remoteAddress)) return std::nullopt;
  HttpResponse response;
  response.SetHeader("Retry-After", "1");
  httpjson::SendError(response, 429, "too many requests");
  return response;
}

// Both limiters must exist before the routes are registered, because the handlers dereference them
// without a check. A false return leaves no route registered.
bool AccountsModule::Start(ServerContext& context) {
  auto rate = context.config.GetInt("accounts-rate", 2);
  auto burst = context.config.GetInt("accounts-burst", 20);
  if (!rate || !burst) {
    Log::Error("accounts: accounts-rate and accounts-burst must be whole numbers");
    return false;
  }
  costlyLimiter_ =
      std::make_unique<RateLimiter>(static_cast<double>(*rate), static_cast<double>(*burst));
  auto guesses = context.config.GetInt("password-guesses", 10);
  auto guessesPerHour = context.config.GetInt("password-guesses-per-hour", 30);
  // Zero guesses is accepted and means no limit, but zero per hour is refused because the next
  // step divides by it.
  if (!guesses || !guessesPerHour || *guesses < 0 || *guessesPerHour <= 0) {
    Log::Error("accounts: password-guesses and password-guesses-per-hour are whole numbers");
    return false;
  }
  // The seconds in which an account regains one guess, sent as Retry-After when it has none left.
  // With the default of 30 an hour this is 3600 / 30 = 120; the division drops any remainder, so 7
  // an hour gives 514.
  guessSeconds_ = 3600 / *guessesPerHour;
  // The limiter takes a rate per second and a burst. The defaults give 30 / 3600, about 0.0083 a
  // second, with a burst of 10: ten wrong passwords at once, then one more every two minutes. A
  // rate of 0 is how the limit is switched off.
  guessLimiter_ = std::make_unique<RateLimiter>(
      *guesses == 0 ? 0.0 : static_cast<double>(*guessesPerHour) / 3600.0,
      static_cast<double>(*guesses));
  RegisterGameAccounts(context);
  RegisterPlatform(context);
  return true;
}

void AccountsModule::RegisterGameAccounts(ServerContext& context) {
  AccountService& accounts = context.accounts;
  HttpService& http = context.http;
  auto& created = context.metrics.Counter("tabletide_accounts_created_total", "Game accounts made.",
                                          "kind=\"anonymous\"");

  // The check captures this, and the handlers below hold references to the account service and the
  // counter, so all three have to outlive the registered routes.
  HttpAdmission costly = [this](const HttpRequest& request) { return AllowCostly(request); };
  http.Post(
      "/v1/accounts/anonymous",
      [&accounts, &created](const HttpRequest&, HttpResponse& response) {
        AccountResult result = accounts.CreateAnonymous();
        if (result.status != AccountResult::Status::Ok) return SendFailure(response, result, 400);
        created.fetch_add(1, std::memory_order_relaxed);
        DataMap body = AccountJson(result.account);
        body["token"] = result.token;
        httpjson::Send(response, 200, body);
      },
      HttpRouteOptions{costly});

  http.Post(
      "/v1/accounts/signin",
      [&accounts](const HttpRequest& request, HttpResponse& response) {
        std::string provider, code;
        if (!ReadCredential(request, response, &provider, &code)) return;
        AccountResult result = accounts.SignIn(provider, code);
        if (result.status != AccountResult::Status::Ok) return SendFailure(response, result, 401);
        DataMap body = AccountJson(result.account);
        body["token"] = result.token;
        httpjson::Send(response, 200, body);
      },
      HttpRouteOptions{costly});

  http.Post("/v1/accounts/link", [&accounts](const HttpRequest& request, HttpResponse& response) {
    std::optional<std::string> token = httpjson::BearerToken(request);
    // VerifyToken runs only when the request carries a bearer token, so a missing token and a
    // refused one end in the same 401. This comes before the body is read, so a caller who is not
    // signed in learns nothing about its format.
    std::optional<std::string> userId = token ? accounts.VerifyToken(*token) : std::nullopt;
    if (!userId) return httpjson::SendError(response, 401, "sign in first");
    std::string provider, code;
    if (!ReadCredential(request, response, &provider, &code)) return;
    AccountResult result = accounts.Link(*userId, provider, code);
    // A refused code is 403 here, so the game never mistakes it for a lost sign-in (401).
    if (result.status != AccountResult::Status::Ok) return SendFailure(response, result, 403);
    httpjson::Send(response, 200, AccountJson(result.account));
  });

  http.Get("/v1/accounts/me", [&accounts](const HttpRequest& request, HttpResponse& response) {
    std::optional<std::string> token = httpjson::BearerToken(request);
    std::optional<std::string> userId = token ? accounts.VerifyToken(*token) : std::nullopt;
    if (!userId) return httpjson::SendError(response, 401, "sign in first");
    std::optional<AccountInfo> account = accounts.Find(*userId);
    // The token was accepted but its account cannot be found. Answering 401 rather than 404 lets
    // the game treat this like any lost sign-in.
    if (!account) return httpjson::SendError(response, 401, "account not found");
    httpjson::Send(response, 200, AccountJson(*account));
  });

  // The operator revokes every token of an account (the accounts command).
  http.Post("/v1/admin/accounts/:userId/revoke-tokens", [&accounts](const HttpRequest& request,
                                                                    HttpResponse& response) {
    std::optional<std::string> token = httpjson::BearerToken(request);
    if (!token) return httpjson::SendError(response, 401, "sign in first");
    // A request without a token got 401 above; one whose token is not the operator's gets 403,
    // since signing in again would not help.
    if (!accounts.IsOperator(*token)) {
      return httpjson::SendError(response, 403, "only the operator revokes tokens");
    }
    const std::string& userId = request.params[0];
    // The id comes straight from the path and goes on into the storage call and the log line, so
    // it is held to 1 to 64 letters, digits, '_' or '-'. An id with a space, a slash or a line
    // break is refused with 400.
    bool plain = !userId.empty() && userId.size() <= 64 &&
                 std::all_of(userId.begin(), userId.end(), [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
                 });
    if (!plain) return httpjson::SendError(response, 400, "not a user id");
    if (!accounts.RevokeAllTokens(userId)) {
      return httpjson::SendError(response, 503, "storage unavailable, try again");
    }
    Log::Info("accounts: every token of " + userId + " revoked by the operator");
    httpjson::Send(response, 200, DataMap{{"userId", userId}, {"revoked", true}});
  });

  http.Post("/v1/accounts/signout",
            [&accounts](const HttpRequest& request, HttpResponse& response) {
              std::optional<std::string> token = httpjson::BearerToken(request);
              if (!token || !accounts.VerifyToken(*token)) {
                return httpjson::SendError(response, 401, "sign in first");
              }
              if (!accounts.SignOut(*token))
                return httpjson::SendError(response, 500, "cannot sign out");
              // A 204 answer has no body, so the status is set directly instead of through
              // httpjson.
              response.status = 204;
            });
}

void AccountsModule::RegisterPlatform(ServerContext& context) {
  // Used only for the expiresIn field of the authcode answer. The expiry that counts is stored by
  // PlatformAccounts::IssueCode from the lifetime given to its constructor, so both have to come
  // from the same setting.
  int64_t lifetime = context.config.GetInt("code-lifetime", 120).value_or(120);
  PlatformAccounts* platform = &context.accounts.platform();
  HttpService& http = context.http;

  HttpAdmission costly = [this](const HttpRequest& request) { return AllowCostly(request); };
  http.Post(
      "/v1/platform/accounts",
      [platform](const HttpRequest& request, HttpResponse& response) {
        std::string name, password, error;
        if (!ReadLogin(request, response, &name, &password)) return;
        switch (platform->Register(name, password, &error)) {
          case PlatformAccounts::Status::Ok:
            return httpjson::Send(response, 201, DataMap{{"name", name}});
          case PlatformAccounts::Status::Taken:
            return httpjson::SendError(response, 409, error);
          case PlatformAccounts::Status::Invalid:
            return httpjson::SendError(response, 400, error);
          default:
            Log::Error("platform accounts: " + error);
            return httpjson::SendError(response, 500, "platform accounts unavailable");
        }
      },
      HttpRouteOptions{costly, true});

  http.Post(
      "/v1/platform/signin",
      [this, platform](const HttpRequest& request, HttpResponse& response) {
        std::string name, password, error, token;
        if (!ReadLogin(request, response, &name, &password)) return;
        // Guesses at one account are limited wherever they come from: each sign-in takes
        // one from the account's allowance, and a right password gives it back.
        std::string account = PlatformAccounts::AccountKey(name);
        // The guess is taken before the password is checked, so parallel attempts cannot all slip
        // through while the first is still being hashed. An account out of guesses is also refused
        // before the costly hash runs. The key ignores letter case, so "Anna" and "ANNA" share one
        // allowance.
        if (!guessLimiter_->Allow(account)) {
          response.SetHeader("Retry-After", std::to_string(guessSeconds_));
          return httpjson::SendError(response, 429,
                                     "too many wrong passwords for this account, try later");
        }
        switch (platform->SignIn(name, password, &token, &error)) {
          case PlatformAccounts::Status::Ok:
            guessLimiter_->GiveBack(account);
            return httpjson::Send(response, 200, DataMap{{"token", token}});
          case PlatformAccounts::Status::WrongPassword:
            return httpjson::SendError(response, 401, error);
          default:
            Log::Error("platform sign-in: " + error);
            return httpjson::SendError(response, 500, "platform accounts unavailable");
        }
      },
      HttpRouteOptions{costly, true});

  http.Get("/v1/platform/me", [platform](const HttpRequest& request, HttpResponse& response) {
    std::optional<std::string> token = httpjson::BearerToken(request);
    // Only a yes or no is reported; the subject found by VerifySession is not sent.
    if (!token || !platform->VerifySession(*token)) {
      return httpjson::SendError(response, 401, "platform sign-in needed");
    }
    httpjson::Send(response, 200, DataMap{{"signedIn", true}});
  });

  http.Post("/v1/platform/authcode", [platform, lifetime](const HttpRequest& request,
                                                          HttpResponse& response) {
    std::optional<std::string> token = httpjson::BearerToken(request);
    std::optional<std::string> subject = token ? platform->VerifySession(*token) : std::nullopt;
    if (!subject) return httpjson::SendError(response, 401, "platform sign-in needed");
    // The code is bound to the subject of the session, not to anything the client sent, so a
    // device can only get codes for its own platform identity.
    std::optional<std::string> code = platform->IssueCode(*subject);
    if (!code) return httpjson::SendError(response, 500, "cannot issue a code");
    httpjson::Send(response, 200, DataMap{{"code", *code}, {"expiresIn", lifetime}});
  });

  http.Post("/v1/platform/signout", [platform](const HttpRequest& request, HttpResponse& response) {
    // Signing out answers 204 with or without a token, so a client may repeat it freely.
    if (std::optional<std::string> token = httpjson::BearerToken(request))
      platform->SignOut(*token);
    response.status = 204;
  });
}
