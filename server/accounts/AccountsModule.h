#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerModule.h"

// The accounts module: guest accounts, sign-in and linking with a platform credential, the
// account of a token, sign-out, and the platform game services stand-in (platform accounts,
// sessions and one-time server authorisation codes) over HTTP.
class AccountsModule : public ServerModule {
 public:
  std::string Name() const override { return "accounts"; }
  std::vector<ServerOption> Options() const override;
  bool Start(ServerContext& context) override;

 private:
  void RegisterGameAccounts(ServerContext& context);
  void RegisterPlatform(ServerContext& context);
  // A refusal (429) when the address makes accounts or sign-ins too fast: the routes' own limit,
  // asked from the head.
  std::optional<HttpResponse> AllowCostly(const HttpRequest& request);

  std::unique_ptr<RateLimiter> costlyLimiter_;  // per address
  std::unique_ptr<RateLimiter> guessLimiter_;   // wrong passwords per platform account
  int64_t guessSeconds_ = 120;                  // until an account may take one more
};
