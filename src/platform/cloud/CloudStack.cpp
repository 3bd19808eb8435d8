/*
 * Builds the cloud client in the order its parts depend on each other. Start makes the session and
 * the worker first, because the database and auth objects are handed both, and then asks for the
 * server's time. The destructor ends the worker before the objects its jobs use.
 */
#include "platform/cloud/CloudStack.h"

#include "common/Log.h"
#include "platform/cloud/CloudSession.h"
#include "platform/cloud/HttpAuthService.h"
#include "platform/cloud/HttpCloudDatabase.h"
#include "platform/cloud/HttpWorker.h"

std::unique_ptr<CloudStack> CloudStack::Start(const CloudOptions& options,
                                              MainThreadQueue& mainThread) {
  if (options.serverUrl.empty()) {
    Log::Error("cloud: no server address");
    return nullptr;
  }
  std::unique_ptr<CloudStack> stack(new CloudStack());
  stack->serverUrl_ = options.serverUrl;
  const std::string& serverKey = options.serverKey.empty() ? options.serverUrl : options.serverKey;
  Log::Info("cloud: using " + stack->serverUrl_);
  stack->session_ = std::make_unique<CloudSession>(options.dataFolder, serverKey);
  stack->worker_ = std::make_unique<HttpWorker>(stack->serverUrl_, mainThread, options.requestTime);
  stack->database_ = std::make_unique<HttpCloudDatabase>(*stack->worker_, *stack->session_);
  // Its constructor already queues work: it delivers a notification and may ask the server to
  // confirm the kept sign-in, so the worker and session must be ready.
  stack->auth_ = std::make_unique<HttpAuthService>(*stack->worker_, *stack->session_);
  stack->database_->SyncServerTime();
  return stack;
}

CloudStack::~CloudStack() {
  // The worker goes first: its queued jobs still use the clients, and answers after this are
  // dropped.
  worker_.reset();
  auth_.reset();
  database_.reset();
  session_.reset();
}

std::filesystem::path CloudStack::signInFile() const {
  return session_->tokenFile().path();
}

CloudDatabase& CloudStack::database() {
  return *database_;
}

AuthService& CloudStack::auth() {
  return *auth_;
}
