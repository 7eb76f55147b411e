// RateLimiter holds one token bucket per key (a client's address, a player's token hash): each
// request takes a token, tokens come back at a steady rate up to the bucket's size, and a
// request finding the bucket empty is told how many seconds until the next token. The key set
// is bounded: past kMaxKeys the full (idle) buckets are forgotten first. Safe across threads.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "ServerConfig.h"

namespace Quarn::Server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxKeys = 100000;

    explicit RateLimiter(TokenBucketConfig config) : config_(config) {}

    // 0 when the request may go on; else the whole seconds to wait (at least 1).
    int Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    void Forget(Clock::time_point now);

    TokenBucketConfig config_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace Quarn::Server
