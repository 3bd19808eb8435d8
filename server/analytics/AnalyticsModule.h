#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerModule.h"

// The analytics module: POST /v1/analytics takes a signed-in player's batch of events
// ({"events": [{"name", "param", "value"}, ...]}, at most kMaxBatch), refuses the whole batch
// when any event is not one the game sends (400, with the first reason), keeps each batch as one
// record of the "analytics" collection (which no player can read) and counts every event by name
// on /metrics. Batches are limited per player token.
class AnalyticsModule : public ServerModule {
 public:
  static constexpr size_t kMaxBatch = 100;
  static constexpr const char* kCollection = "analytics";

  std::string Name() const override { return "analytics"; }
  std::vector<ServerOption> Options() const override;
  bool Start(ServerContext& context) override;

 private:
  void Receive(const HttpRequest& request, HttpResponse& response);
  std::optional<HttpResponse> Admit(const HttpRequest& request);

  ServerContext* context_ = nullptr;
  std::unique_ptr<RateLimiter> limiter_;  // batches per player token
  std::atomic<uint64_t> sequence_{0};
};
