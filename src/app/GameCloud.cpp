/*
 * Joins a cloud client to a server, which is either the configured one or an embedded one started
 * first. The accessors forward to the client, which is set on any object that Start returns.
 */
#include "app/GameCloud.h"

#include "app/EmbeddedServer.h"
#include "platform/cloud/CloudStack.h"

std::unique_ptr<GameCloud> GameCloud::Start(const GameCloudOptions& options,
                                            MainThreadQueue& mainThread) {
  std::unique_ptr<GameCloud> cloud(new GameCloud());
  CloudOptions client;
  client.serverUrl = options.serverUrl;
  client.dataFolder = options.dataFolder;
  client.requestTime = options.requestTime;
  if (options.serverUrl.empty()) {
    cloud->embedded_ =
        EmbeddedServer::Start(options.dataFolder, options.defaultSettings, options.notices);
    if (!cloud->embedded_) return nullptr;
    // The address exists only once the embedded server is running, so it is filled in here.
    client.serverUrl = cloud->embedded_->url();
    // The embedded server's port changes every run; its tokens and data do not.
    client.serverKey = "embedded";
  }
  cloud->client_ = CloudStack::Start(client, mainThread);
  // Returning here destroys the half-built cloud, which also stops an embedded server that was
  // already started.
  if (!cloud->client_) return nullptr;
  return cloud;
}

GameCloud::~GameCloud() {
  // The client sends what is queued while its server still runs.
  client_.reset();
  embedded_.reset();
}

CloudDatabase& GameCloud::database() {
  return client_->database();
}

AuthService& GameCloud::auth() {
  return client_->auth();
}

const std::string& GameCloud::serverUrl() const {
  return client_->serverUrl();
}

std::filesystem::path GameCloud::signInFile() const {
  return client_->signInFile();
}
