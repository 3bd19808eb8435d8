#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/cloud/DocumentCache.h"
#include "platform/cloud/HttpClient.h"
#include "platform/cloud/TokenFile.h"

// What the cloud clients share: the bearer token of the signed-in account, the kept sign-in,
// the local document cache and the estimate of the server's clock. Safe from any thread.
class CloudSession {
 public:
  // serverKey names the server the token and cache belong to.
  CloudSession(const std::filesystem::path& dataFolder, std::string serverKey);

  // The bearer token, empty when signed out.
  std::string token() const;
  void SetToken(std::string token);
  // The Authorization header for the current token (none when signed out).
  HttpClient::Headers AuthHeaders() const;
  const std::string& serverKey() const { return serverKey_; }
  DocumentCache& cache() { return cache_; }
  const TokenFile& tokenFile() const { return tokenFile_; }
  // Server UTC ticks minus device UTC ticks, as last measured.
  std::atomic<int64_t> clockOffset{0};
  // The server has told its time at least once.
  std::atomic<bool> clockKnown{false};

 private:
  mutable std::mutex mutex_;
  std::string token_;
  std::string serverKey_;
  TokenFile tokenFile_;
  DocumentCache cache_;
};
