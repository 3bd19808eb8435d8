/*
 * Connects the documents routes and the clock route to the HTTP service. Start checks the options,
 * then builds the clock, the leaderboard guard and the document service, each of which the next
 * one may use, and registers the handlers last. A document request is authenticated, has its
 * collection and id checked, then its precondition headers and body read, and goes to the service;
 * the first step that fails sends its own answer and ends the request.
 */
#include "server/documents/DocumentsModule.h"

#include <charconv>

#include "common/Log.h"
#include "common/Ticks.h"
#include "server/accounts/AccountService.h"
#include "server/http/HttpJson.h"
#include "server/http/HttpService.h"
#include "server/http/JsonCheck.h"
#include "server/http/ServerConfig.h"

namespace {

// Reads If-Match / If-None-Match; false (after answering 400) when they make no sense.
bool ReadPrecondition(const HttpRequest& request, HttpResponse& response,
                      Precondition* precondition) {
  bool hasMatch = request.HasHeader("If-Match");
  bool hasNoneMatch = request.HasHeader("If-None-Match");
  if (hasMatch && hasNoneMatch) {
    httpjson::SendError(response, 400, "give If-Match or If-None-Match, not both");
    return false;
  }
  if (hasNoneMatch) {
    if (request.Header("If-None-Match") != "*") {
      httpjson::SendError(response, 400, "If-None-Match takes only *");
      return false;
    }
    precondition->kind = Precondition::Kind::Absent;
    return true;
  }
  // With neither header the precondition keeps its kind None, which is a valid request.
  if (!hasMatch) return true;
  std::string tag = request.Header("If-Match");
  if (tag == "*") {
    precondition->kind = Precondition::Kind::Exists;
    return true;
  }
  // Accepts the weak prefix and the quotes as well as the bare number: W/"12" becomes "12" with
  // its quotes, then 12.
  if (tag.starts_with("W/")) tag = tag.substr(2);
  if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"')
    tag = tag.substr(1, tag.size() - 2);
  int64_t version = 0;
  auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), version);
  // The whole tag must be one positive number that fits 64 bits. "12x" fails because parsing stops
  // before the end, and 0 fails because SendReply puts only versions above 0 into an ETag.
  if (tag.empty() || ec != std::errc() || end != tag.data() + tag.size() || version <= 0) {
    httpjson::SendError(response, 400, "If-Match takes a version the server gave");
    return false;
  }
  precondition->kind = Precondition::Kind::Version;
  precondition->version = version;
  return true;
}

// Version 0 means there is none to announce, and an empty body, as after a delete, sets no content
// type.
void SendReply(HttpResponse& response, const DocumentReply& reply) {
  response.status = reply.status;
  if (reply.version > 0) response.SetHeader("ETag", "\"" + std::to_string(reply.version) + "\"");
  if (!reply.body.empty()) response.SetContent(reply.body, "application/json");
}

}  // namespace

std::vector<ServerOption> DocumentsModule::Options() const {
  return {
      {"leaderboard-grace", "120",
       "seconds a week's leaderboard still takes submissions after the week ended"},
      {"test-clock", "false",
       "let the operator move the server's clock (PUT /v1/time): for test set-ups only"},
  };
}

// Returns false on a bad grace option before any route is registered. The handlers capture this,
// so the module must live as long as the HTTP service can call them.
bool DocumentsModule::Start(ServerContext& context) {
  accounts_ = &context.accounts;
  auto grace = context.config.GetInt("leaderboard-grace", 120);
  // The upper limit is one day. An option that does not parse as a number is refused too.
  if (!grace || *grace < 0 || *grace > 86'400) {
    Log::Error("documents: leaderboard-grace is a whole number of seconds from 0 to 86400");
    return false;
  }
  clock_ = std::make_unique<ServerClock>(context.config.GetBool("test-clock", false));
  if (clock_->movable()) Log::Warning("documents: test clock on: the operator can move the time");
  // The guard counts in milliseconds, so the default of 120 seconds becomes 120000. It keeps a
  // reference to the clock, which is why the clock is made first.
  boards_ = std::make_unique<LeaderboardGuard>(context.store, *clock_, *grace * 1000);
  // The option that sets max-body also limits a document after a merge; without a usable value it
  // is 1 << 20, or 1048576 bytes. The service borrows the guard, and the header's member order
  // destroys the service before the guard and the guard before the clock.
  service_ = std::make_unique<DocumentService>(
      context.store,
      static_cast<size_t>(context.config.GetInt("max-body", 1 << 20).value_or(1 << 20)),
      boards_.get());
  HttpService& http = context.http;
  const char* pattern = "/v1/documents/:collection/:id";
  // The write kind passed for a read has no effect, since Handle returns from the read branch
  // before using it.
  http.Get(pattern,
           [this](const HttpRequest& q, HttpResponse& r) { Handle(q, r, WriteKind::Put, true); });
  http.Put(pattern,
           [this](const HttpRequest& q, HttpResponse& r) { Handle(q, r, WriteKind::Put, false); });
  http.Patch(pattern, [this](const HttpRequest& q, HttpResponse& r) {
    Handle(q, r, WriteKind::Patch, false);
  });
  http.Delete(pattern, [this](const HttpRequest& q, HttpResponse& r) {
    Handle(q, r, WriteKind::Delete, false);
  });
  // This route asks for no token. Both values come from one clock reading, so the milliseconds and
  // the ticks name the same moment.
  http.Get("/v1/time", [this](const HttpRequest&, HttpResponse& response) {
    int64_t millis = clock_->NowMillis();
    int64_t ticks = Ticks::kUnixEpoch + millis * (Ticks::kPerSecond / 1000);
    httpjson::Send(response, 200, DataMap{{"unixMillis", millis}, {"ticks", ticks}});
  });
  http.Put("/v1/time", [this](const HttpRequest& q, HttpResponse& r) { MoveClock(q, r); });
  return true;
}

// Answers in order: not signed in, not the operator, clock not movable, bad body. The clock moves
// only after all four checks have passed.
void DocumentsModule::MoveClock(const HttpRequest& request, HttpResponse& response) {
  std::optional<Caller> caller = Authenticate(request, response);
  if (!caller) return;
  if (!caller->admin) return httpjson::SendError(response, 403, "only the operator sets the time");
  if (!clock_->movable()) {
    return httpjson::SendError(response, 403, "the clock is the system's (no --test-clock)");
  }
  std::string error;
  std::optional<DataMap> body = httpjson::ParseObject(request.body, &error);
  const DataValue* millis = body ? data::Find(*body, "unixMillis") : nullptr;
  // The kind is checked before the number is taken out, so a missing field, a text or an
  // unreadable body all end in the same 400.
  if (!millis || millis->kind() != DataValue::Kind::Integer) {
    return httpjson::SendError(response, 400, "give {\"unixMillis\": a whole number}");
  }
  clock_->MoveTo(std::get<int64_t>(millis->raw()));
  Log::Info("documents: the test clock was moved to " + std::to_string(clock_->NowMillis()));
  httpjson::Send(response, 200, DataMap{{"unixMillis", clock_->NowMillis()}});
}

// The operator's token is tried first and gives a caller with an empty user id, so code that uses
// the id must look at the admin flag first.
std::optional<Caller> DocumentsModule::Authenticate(const HttpRequest& request,
                                                    HttpResponse& response) {
  std::optional<std::string> token = httpjson::BearerToken(request);
  if (!token) {
    httpjson::SendError(response, 401, "sign in first");
    return std::nullopt;
  }
  if (accounts_->IsOperator(*token)) return Caller{"", true};
  bool unavailable = false;
  std::optional<std::string> userId = accounts_->VerifyToken(*token, &unavailable);
  if (!userId) {
    // A failed lookup is kept apart from a bad token: 503 asks the client to try again, while 401
    // would tell a player with a good token that it is no longer valid.
    if (unavailable) {
      httpjson::SendError(response, 503, "accounts unavailable, try again");
      return std::nullopt;
    }
    httpjson::SendError(response, 401, "token unknown or revoked");
    return std::nullopt;
  }
  return Caller{*userId, false};
}

// Common path of all document routes. Path parameters come in the order of the pattern, collection
// first and then id, and both are checked before the service sees them.
void DocumentsModule::Handle(const HttpRequest& request, HttpResponse& response, WriteKind kind,
                             bool isRead) {
  std::optional<Caller> caller = Authenticate(request, response);
  if (!caller) return;
  std::string collection = request.params[0];
  std::string id = request.params[1];
  if (!AccessRules::KnownCollection(collection)) {
    return httpjson::SendError(response, 403, "no such collection");
  }
  if (!AccessRules::ValidId(id)) {
    return httpjson::SendError(response, 400, "a document id is 1 to 128 letters, digits, _ or -");
  }
  if (isRead) return SendReply(response, service_->Get(*caller, collection, id));
  // Only writes get this far, so If-Match and If-None-Match have no effect on a read.
  Precondition precondition;
  if (!ReadPrecondition(request, response, &precondition)) return;
  if (kind == WriteKind::Delete) {
    return SendReply(response, service_->Delete(*caller, collection, id, precondition));
  }
  std::string error;
  std::optional<DataMap> body;
  if (AccessRules::NeedsContent(collection, kind)) {
    body = httpjson::ParseObject(request.body, &error);
  } else if (jsoncheck::IsObject(request.body, httpjson::kMaxDepth, &error)) {
    // The text is a JSON object but its fields were not read. The empty map stands in for them,
    // and the service stores request.body itself, so NeedsContent must be true wherever the rules
    // or a merge use the fields.
    body = DataMap{};
  }
  if (!body) return httpjson::SendError(response, 400, error);
  SendReply(response,
            service_->Write(*caller, collection, id, kind, precondition, *body, request.body));
}
