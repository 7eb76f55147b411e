// Api is the score service's version 1 (docs/server.md): it turns one HTTP request into its
// answer. What needs no database (a malformed date, a missing token, a rate limit, a preflight)
// is answered at once; the rest becomes a job for a database thread, which also plays the
// submitted replay again on the rules core, so the rank stored is the score the service
// computed. Every field of a request is checked before it reaches SQL. Safe across threads;
// owned by the server.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RateLimiter.h"
#include "ServerClock.h"
#include "ServerConfig.h"
#include "Store.h"
#include "game/supply/DailySpawnData.h"

namespace Quarn::Server {

struct Request {
    std::string method;
    std::string target;  // path and query
    std::string authorization;
    std::string origin;
    std::string body;
    std::string address;  // the client's, for its rate limit
};

struct Reply {
    int status = 200;
    std::string body;  // JSON; empty for 204
    std::vector<std::pair<std::string, std::string>> headers;
};

// An answer now, or a job whose answer comes from a database thread.
struct Routed {
    std::optional<Reply> now;
    std::function<Reply(Store&)> job;
};

class Api {
public:
    // A submission this long after its day ended (UTC) is refused as too late.
    static constexpr int64_t kLateHours = 36;

    Api(const ServerConfig& config, const DailySpawnData& daily, const ServerClock& clock);

    Routed Route(const Request& request);
    // The answer for a request no database thread could take (the queue is full).
    static Reply Busy();
    // An error answer of the contract: {"error": reason, "message": message}.
    static Reply Error(int status, const std::string& reason, const std::string& message);
    // CORS headers for an allowed origin, added to any answer.
    void AddCors(const std::string& origin, Reply& reply) const;

private:
    Routed Players(const Request& r);
    Routed Rename(const Request& r);
    Routed Daily(const Request& r, const std::string& date, const std::string& rest, const std::string& query);
    Routed Submit(const Request& r, CalendarDay day, const std::string& date);
    Routed Top(const Request& r, const std::string& date, const std::string& query);
    Routed AroundMe(const Request& r, const std::string& date);
    Routed Health();
    // The token's hash when the header is "Bearer <64 hex>"; none otherwise.
    static std::optional<std::string> BearerHash(const std::string& authorization);
    // A 429 when the player's bucket is empty.
    std::optional<Reply> LimitPlayer(const std::string& tokenHash);
    CalendarDay Today() const;

    const ServerConfig& config_;
    const DailySpawnData& daily_;
    const ServerClock& clock_;
    RateLimiter addressLimit_, registerLimit_, playerLimit_;
};

}  // namespace Quarn::Server
