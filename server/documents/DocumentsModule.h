#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/documents/DocumentService.h"
#include "server/documents/LeaderboardGuard.h"
#include "server/documents/ServerClock.h"
#include "server/http/ServerModule.h"

struct HttpRequest;
struct HttpResponse;

// The documents module: GET, PUT (whole write), PATCH (merge) and DELETE on
// /v1/documents/{collection}/{id} with versions as ETags and If-Match / If-None-Match
// preconditions, under the access rules; GET /v1/time gives the server's UTC time. The
// operator's admin token (see AccountService::IsOperator) may read and write the game's
// collections, which is how the settings document is changed. A server started with
// --test-clock lets the operator move its clock (PUT /v1/time), for tests of the weeks; players
// never can.
class DocumentsModule : public ServerModule {
 public:
  std::string Name() const override { return "documents"; }
  std::vector<ServerOption> Options() const override;
  bool Start(ServerContext& context) override;

 private:
  // Who is asking; nullopt (after answering 401) when no valid token came.
  std::optional<Caller> Authenticate(const HttpRequest& request, HttpResponse& response);
  void Handle(const HttpRequest& request, HttpResponse& response, WriteKind kind, bool isRead);
  void MoveClock(const HttpRequest& request, HttpResponse& response);

  AccountService* accounts_ = nullptr;
  std::unique_ptr<ServerClock> clock_;
  std::unique_ptr<LeaderboardGuard> boards_;
  std::unique_ptr<DocumentService> service_;
};
