#include "platform/cloud/CloudSession.h"

CloudSession::CloudSession(const std::filesystem::path& dataFolder, std::string serverKey)
    : serverKey_(std::move(serverKey)),
      tokenFile_(dataFolder / "cloud-signin.json"),
      cache_(dataFolder / "cloud-cache.sqlite", serverKey_) {}

std::string CloudSession::token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

void CloudSession::SetToken(std::string token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

HttpClient::Headers CloudSession::AuthHeaders() const {
  std::string current = token();
  if (current.empty()) return {};
  return {{"Authorization", "Bearer " + current}};
}
