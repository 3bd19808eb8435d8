#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets per key (a player's token or an address): each key may make `perSecond`
// requests a second on average and `burst` at once. A rate of 0 lets everything through.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst);
  // True when the key may make one more request now.
  bool Allow(const std::string& key);
  // Returns what one allowed request took, for requests that turn out to cost nothing (a
  // password that was right).
  void GiveBack(const std::string& key);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};
