#include "platform/cloud/CloudStack.h"

#include "common/Log.h"
#include "platform/cloud/CloudSession.h"
#include "platform/cloud/EmbeddedServer.h"
#include "platform/cloud/HttpAuthService.h"
#include "platform/cloud/HttpCloudDatabase.h"
#include "platform/cloud/HttpWorker.h"

std::unique_ptr<CloudStack> CloudStack::Start(const CloudOptions& options,
                                              MainThreadQueue& mainThread) {
  std::unique_ptr<CloudStack> stack(new CloudStack());
  std::string serverKey = options.serverUrl;
  if (options.serverUrl.empty()) {
    stack->embedded_ = EmbeddedServer::Start(options.dataFolder, options.defaultSettings);
    if (!stack->embedded_) return nullptr;
    stack->serverUrl_ = stack->embedded_->url();
    // The embedded server's port changes every run; its tokens and data do not.
    serverKey = "embedded";
  } else {
    stack->serverUrl_ = options.serverUrl;
  }
  Log::Info("cloud: using " + stack->serverUrl_);
  stack->session_ = std::make_unique<CloudSession>(options.dataFolder, serverKey);
  stack->worker_ = std::make_unique<HttpWorker>(stack->serverUrl_, mainThread);
  stack->database_ = std::make_unique<HttpCloudDatabase>(*stack->worker_, *stack->session_);
  stack->auth_ = std::make_unique<HttpAuthService>(*stack->worker_, *stack->session_);
  stack->database_->SyncServerTime();
  return stack;
}

CloudStack::~CloudStack() {
  // The worker goes first: its queued jobs still use the clients, and answers after this are
  // dropped. The embedded server stops last.
  worker_.reset();
  auth_.reset();
  database_.reset();
  session_.reset();
  embedded_.reset();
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
