/*
 * Takes batches of analytics events over HTTP and keeps each accepted batch as one stored record.
 * Start reads the limits, builds the limiter and registers the route with Admit as its gate and
 * Receive as its handler. Receive checks the token, the size, the JSON shape and each event in
 * turn, writes the record, and counts last. Requests share the limiter and the sequence number.
 */
#include "server/analytics/AnalyticsModule.h"

#include <chrono>

#include "common/DataJson.h"
#include "common/Log.h"
#include "server/accounts/AccountService.h"
#include "server/analytics/AnalyticsEvents.h"
#include "server/http/HttpJson.h"
#include "server/http/HttpService.h"
#include "server/http/Metrics.h"
#include "server/http/ServerConfig.h"
#include "server/storage/DocumentStore.h"

namespace {

// The largest batch body taken (kMaxBatch events of the longest kind fit well within it).
constexpr size_t kMaxBatchBytes = 32 * 1024;

int64_t NowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<ServerOption> AnalyticsModule::Options() const {
  return {
      {"analytics-rate", "1", "analytics batches a second per player token (0: no limit)"},
      {"analytics-burst", "10", "analytics batches a player token may send at once"},
  };
}

bool AnalyticsModule::Start(ServerContext& context) {
  auto rate = context.config.GetInt("analytics-rate", 1);
  auto burst = context.config.GetInt("analytics-burst", 10);
  // A rate of 0 passes because it means no limit, but a burst below 1 would leave no room for even
  // one batch.
  if (!rate || !burst || *rate < 0 || *burst < 1) {
    Log::Error("analytics: analytics-rate is a whole number from 0, analytics-burst from 1");
    return false;
  }
  context_ = &context;
  limiter_ = std::make_unique<RateLimiter>(static_cast<double>(*rate), static_cast<double>(*burst));
  // The limiter has to exist before the route does, since Admit dereferences it without a check.
  context.http.Post(
      "/v1/analytics", [this](const HttpRequest& q, HttpResponse& r) { Receive(q, r); },
      HttpRouteOptions{[this](const HttpRequest& q) { return Admit(q); }});
  return true;
}

std::optional<HttpResponse> AnalyticsModule::Admit(const HttpRequest& request) {
  std::optional<std::string> token = httpjson::BearerToken(request);
  // A request without a token passes here so that Receive can answer it with 401. The limit is
  // keyed on the token's text, before anyone has verified it.
  if (!token || limiter_->Allow(*token)) return std::nullopt;
  HttpResponse response;
  response.SetHeader("Retry-After", "5");
  httpjson::SendError(response, 429, "analytics batches come too fast");
  return response;
}

void AnalyticsModule::Receive(const HttpRequest& request, HttpResponse& response) {
  std::optional<std::string> token = httpjson::BearerToken(request);
  if (!token) return httpjson::SendError(response, 401, "sign in first");
  bool unavailable = false;
  // The flag separates a failed lookup (503, worth trying again) from a token that is really
  // refused (401, sign in again).
  std::optional<std::string> userId = context_->accounts.VerifyToken(*token, &unavailable);
  if (!userId) {
    if (unavailable) return httpjson::SendError(response, 503, "accounts unavailable, try again");
    return httpjson::SendError(response, 401, "token unknown or revoked");
  }
  if (request.body.size() > kMaxBatchBytes) {
    return httpjson::SendError(response, 413, "an analytics batch holds at most 32 KiB");
  }
  std::string error;
  std::optional<DataMap> body = httpjson::ParseObject(request.body, &error);
  if (!body) return httpjson::SendError(response, 400, error);
  const DataValue* eventsValue = data::Find(*body, "events");
  const DataList* events = eventsValue ? eventsValue->AsList() : nullptr;
  // The size check refuses a body with further keys beside "events".
  if (!events || body->size() != 1) {
    return httpjson::SendError(response, 400, "a batch is {\"events\": [...]}");
  }
  if (events->empty() || events->size() > kMaxBatch) {
    return httpjson::SendError(response, 400, "a batch holds 1 to 100 events");
  }
  // Every event is checked before anything is stored, so a batch is kept whole or not at all. The
  // index counts from 0: a bad third event is reported as "event 2".
  for (size_t i = 0; i < events->size(); ++i) {
    if (std::string why = AnalyticsEvents::Check((*events)[i]); !why.empty()) {
      return httpjson::SendError(response, 400, "event " + std::to_string(i) + ": " + why);
    }
  }
  int64_t now = NowMillis();
  // Time, sequence and user make the id, such as "1700000000000-4-abc". The sequence separates
  // batches of the same millisecond; it restarts at 0 with the process, where the time tells the
  // runs apart.
  std::string id = std::to_string(now) + "-" + std::to_string(sequence_.fetch_add(1)) + "-" +
                   userId->substr(0, 32);
  DataMap record{{"userId", *userId}, {"receivedMillis", now}, {"events", *events}};
  StoreWrite write =
      context_->store.Put(kCollection, id, datajson::ToText(record), WriteCondition::Absent());
  if (!write.ok()) {
    Log::Error("analytics: cannot keep a batch: " + write.error);
    return httpjson::SendError(response, 503, "storage unavailable, try again");
  }
  // Counting waits for the store, so a batch that could not be kept adds nothing. The name is
  // dereferenced unchecked, relying on the Check pass above.
  for (const DataValue& event : *events) {
    const std::string& name = *data::Find(*event.AsMap(), "name")->AsText();
    context_->metrics
        .Counter("tabletide_analytics_events_total", "Analytics events received, by name",
                 Metrics::Label("event", name))
        .fetch_add(1, std::memory_order_relaxed);
  }
  httpjson::Send(response, 200, DataMap{{"received", static_cast<int64_t>(events->size())}});
}
