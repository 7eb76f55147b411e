/*
 * Keeps a token bucket for each key under one mutex: Take refills it by the time passed, then
 * spends a token or returns the seconds to wait.
 */
#include "RateLimiter.h"

#include <cmath>

namespace Quarn::Server {

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxKeys && !buckets_.contains(key)) Forget(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{config_.burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(config_.burst, b.tokens + std::max(0.0, seconds) * config_.perSecond);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // With 0.2 tokens and 0.5 a second, 0.8 / 0.5 = 1.6 rounds up to 2. The floor of 1 matters
    // because 0 means admitted.
    return std::max(1, int(std::ceil((1 - b.tokens) / config_.perSecond)));
}

void RateLimiter::Forget(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double seconds = std::chrono::duration<double>(now - it->second.at).count();
        // Such a bucket would be full again, just like a new one, so dropping it changes nothing.
        if (it->second.tokens + seconds * config_.perSecond >= config_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    // Every bucket busy: a flood of keys. Starting over errs on the side of letting requests in.
    if (buckets_.size() >= kMaxKeys) buckets_.clear();
}

}  // namespace Quarn::Server
