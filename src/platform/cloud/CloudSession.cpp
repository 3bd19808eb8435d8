#include "platform/cloud/CloudSession.h"

#include <cstdint>
#include <cstdio>

namespace {

// The kept sign-in's file for a server: each server has its own, so moving between the embedded
// server and another one never forgets an account.
std::string SignInFileName(const std::string& serverKey) {
  if (serverKey == "embedded") return "cloud-signin.json";
  uint64_t hash = 14695981039346656037ull;  // FNV-1a, stable across builds
  for (unsigned char c : serverKey) hash = (hash ^ c) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "cloud-signin-%016llx.json",
                static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

CloudSession::CloudSession(const std::filesystem::path& dataFolder, std::string serverKey)
    : serverKey_(std::move(serverKey)),
      tokenFile_(dataFolder / SignInFileName(serverKey_)),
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
