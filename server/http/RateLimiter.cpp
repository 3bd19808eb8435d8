/*
 * Limits requests with one token bucket per key, all under one mutex. Buckets are refilled only
 * when their key is asked about, from the time passed since then, so no timer is needed.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>

namespace {
// Above this many keys, full buckets are forgotten (they would allow a burst anyway).
constexpr size_t kPruneAbove = 50'000;
}  // namespace

// At least one whole token must fit, as Allow asks for one; with a smaller burst no request would
// ever pass.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& key) {
  if (perSecond_ <= 0) return true;
  auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) {
    // A key dropped here comes back with a full bucket, which is what its idle time had already
    // earned, so forgetting it changes no decision.
    std::erase_if(buckets_, [&](const auto& entry) {
      double idle = std::chrono::duration<double>(now - entry.second.last).count();
      return entry.second.tokens + idle * perSecond_ >= burst_;
    });
  }
  auto [it, inserted] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!inserted) {
    double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    // At 50 a second, an empty bucket asked again after 0.1 seconds holds 5 tokens; a long pause
    // fills it to burst_ and no further.
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.last = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

void RateLimiter::GiveBack(const std::string& key) {
  if (perSecond_ <= 0) return;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  // A key that has been forgotten needs nothing back, since it would start full.
  if (it != buckets_.end()) it->second.tokens = std::min(burst_, it->second.tokens + 1.0);
}
