/*
 * Turns one HTTP request into a finished reply or into a job that needs the store. Route sorts out
 * unknown paths, preflights and wrong methods, charges the address's limit and calls a handler.
 * The handler settles what it can on the calling thread, then returns a closure that runs later
 * with a Store and so owns copies of what it needs from the request. Guarded turns a job's
 * exceptions into replies; the caller applies AddCors afterwards.
 */
#include "Api.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "PlayerNames.h"
#include "Secrets.h"
#include "ServerLog.h"
#include "game/foundation/JsonDocument.h"
#include "game/rules/Replay.h"

namespace Quarn::Server {

namespace {

using json = nlohmann::json;

Reply Json(int status, const json& body) { return {status, body.dump(), {}}; }

Reply Unavailable() {
    Reply r = Api::Error(503, "unavailable", "The database is unavailable; try again shortly.");
    r.headers.emplace_back("Retry-After", "5");
    return r;
}

Reply RateLimited(int seconds) {
    Reply r = Api::Error(429, "rate_limited", "Too many requests; try again later.");
    r.headers.emplace_back("Retry-After", std::to_string(seconds));
    return r;
}

Reply Unauthorized() { return Api::Error(401, "unauthorized", "A valid player token is required."); }

// The scan starts at 1 to skip the leading slash. A missing next slash is clamped to the path's
// end, which also ends the loop: "/v1/health" gives "v1" and "health". A trailing slash adds an
// empty segment, so "/v1/health/" has three and Route does not know it.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> out;
    size_t at = 1;
    while (at <= path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        out.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return out;
}

// A job's answer, whatever the database does: a lost database is a 503 the client retries.
std::function<Reply(Store&)> Guarded(std::function<Reply(Store&)> job) {
    return [job = std::move(job)](Store& store) {
        try {
            return job(store);
        } catch (const StoreUnavailable&) {
            return Unavailable();
        } catch (const std::exception& e) {
            Log(LogLevel::Error, std::string("request failed: ") + e.what());
            return Api::Error(500, "internal", "The service failed to answer this request.");
        }
    };
}

json RowJson(const BoardRow& row) {
    return {{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"me", row.me}};
}

// The refusal a verdict's reason names (game/rules/Replay).
Reply Refusal(const ReplayVerdict& verdict) {
    // The reason's prefix decides first, the move index second, and what is left counts as a score
    // mismatch. Rewording a reason in ReadReplay or VerifyReplay therefore changes the status and
    // code sent here.
    const std::string& why = verdict.reason;
    const std::string message = "The replay was refused: " + why + ".";
    if (why.starts_with("bad form") || why.starts_with("unknown version"))
        return Api::Error(400, "bad_document", message);
    if (why.starts_with("wrong day")) return Api::Error(422, "wrong_day", message);
    if (why.starts_with("tampered hash")) return Api::Error(422, "wrong_hash", message);
    // Index 0 is a real move; a negative value means no move is to blame. Error has already made
    // the body text, so it is parsed again to add the index.
    if (verdict.badMove >= 0) {
        Reply r = Api::Error(422, "illegal_move", message);
        json body = json::parse(r.body);
        body["move"] = verdict.badMove;
        r.body = body.dump();
        return r;
    }
    return Api::Error(422, "score_mismatch", message);
}

}  // namespace

// The three arguments are kept by reference, and queued submissions use this object, so all of
// them must outlive the jobs.
Api::Api(const ServerConfig& config, const DailySpawnData& daily, const ServerClock& clock)
    : config_(config),
      daily_(daily),
      clock_(clock),
      addressLimit_(config.addressLimit),
      registerLimit_(config.registerLimit),
      playerLimit_(config.playerLimit) {}

Reply Api::Error(int status, const std::string& reason, const std::string& message) {
    return Json(status, {{"error", reason}, {"message", message}});
}

Reply Api::Busy() { return Unavailable(); }

// The origin must equal a configured one exactly. It is echoed back, so Vary tells caches that the
// answer depends on the Origin header.
void Api::AddCors(const std::string& origin, Reply& reply) const {
    if (origin.empty() ||
        std::find(config_.allowedOrigins.begin(), config_.allowedOrigins.end(), origin) == config_.allowedOrigins.end())
        return;
    reply.headers.emplace_back("Access-Control-Allow-Origin", origin);
    reply.headers.emplace_back("Vary", "Origin");
}

CalendarDay Api::Today() const { return DailyChallenge::DayOfUnixTime(clock_.NowMicros() / 1000000); }

// The scheme is matched with its case and one space. Past this point the token itself is not
// needed: its hash is both the store's lookup key and the key of the player's bucket.
std::optional<std::string> Api::BearerHash(const std::string& authorization) {
    constexpr std::string_view kScheme = "Bearer ";
    if (!authorization.starts_with(kScheme)) return std::nullopt;
    const std::string token = authorization.substr(kScheme.size());
    if (!IsLowerHex(token, 64)) return std::nullopt;
    return Sha256Hex(token);
}

std::optional<Reply> Api::LimitPlayer(const std::string& tokenHash) {
    if (const int wait = playerLimit_.Take(tokenHash)) return RateLimited(wait);
    return std::nullopt;
}

Routed Api::Route(const Request& r) {
    const size_t question = r.target.find('?');
    const std::string path = r.target.substr(0, question);
    const std::string query = question == std::string::npos ? std::string() : r.target.substr(question + 1);
    const std::vector<std::string> s = Segments(path);
    const bool known = s.size() >= 2 && s[0] == "v1" &&
                       ((s.size() == 2 && (s[1] == "players" || s[1] == "health")) ||
                        (s.size() == 4 && s[1] == "players" && s[2] == "me" && s[3] == "name") ||
                        (s[1] == "daily" && (s.size() == 3 || (s.size() == 4 && (s[3] == "scores" || s[3] == "top")) ||
                                             (s.size() == 5 && s[3] == "around" && s[4] == "me"))));
    if (!known) return {Error(404, "not_found", "There is nothing at this path."), {}};
    const bool post = (s[1] == "players") || (s.size() == 4 && s[3] == "scores");
    // A preflight is answered before the address limit is charged, so it uses none of the client's
    // allowance. An origin that is not on the list still gets 204, but without the headers a
    // browser needs to go on.
    if (r.method == "OPTIONS") {
        Reply reply{204, {}, {}};
        if (std::find(config_.allowedOrigins.begin(), config_.allowedOrigins.end(), r.origin) !=
            config_.allowedOrigins.end()) {
            reply.headers = {{"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                             {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                             {"Access-Control-Max-Age", "600"}};
        }
        return {reply, {}};
    }
    if (r.method != (post ? "POST" : "GET")) {
        Reply reply = Error(405, "method_not_allowed", "This path does not take that method.");
        reply.headers.emplace_back("Allow", std::string(post ? "POST" : "GET") + ", OPTIONS");
        return {reply, {}};
    }
    if (const int wait = addressLimit_.Take(r.address)) return {RateLimited(wait), {}};
    if (s[1] == "health") return Health();
    if (s[1] == "players") return s.size() == 2 ? Players(r) : Rename(r);
    return Daily(r, s[2], s.size() > 3 ? s[3] : std::string(), query);
}

// Has its own try instead of Guarded, so that a failed ping answers with the health document
// rather than the general error body.
Routed Api::Health() {
    return {std::nullopt, [](Store& store) {
                try {
                    store.Ping();
                    return Json(200, {{"status", "ok"}, {"database", "ok"}});
                } catch (const std::exception& e) {
                    Log(LogLevel::Warning, std::string("health: ") + e.what());
                    Reply reply = Json(503, {{"status", "unavailable"}, {"database", "down"}});
                    reply.headers.emplace_back("Retry-After", "5");
                    return reply;
                }
            }};
}

Routed Api::Players(const Request& r) {
    // Nothing to say about a new player: an empty body or an empty object, nothing else.
    if (r.body.find_first_not_of(" \t\r\n") != std::string::npos) {
        const json body = JsonDocument::Parse(r.body, nullptr, 1024, 2);
        if (!body.is_object() || !body.empty())
            return {Error(400, "bad_document", "A new player's request has an empty body or {}."), {}};
    }
    // Charged after the body check, so a malformed request does not use up the address's allowance
    // of new players.
    if (const int wait = registerLimit_.Take(r.address)) return {RateLimited(wait), {}};
    return {std::nullopt, Guarded([](Store& store) {
                // The plain token goes into this reply only; the store receives its hash.
                // RandomHex(32) has to give the 64 characters BearerHash demands, or the new
                // player could not sign in.
                const std::string token = RandomHex(32);
                const Player p = store.Register(RandomHex(16), Sha256Hex(token), DrawPlayerName());
                return Json(201, {{"id", p.id}, {"token", token}, {"name", p.name}});
            })};
}

Routed Api::Rename(const Request& r) {
    const auto hash = BearerHash(r.authorization);
    if (!hash) return {Unauthorized(), {}};
    if (auto limited = LimitPlayer(*hash)) return {*limited, {}};
    return {std::nullopt, Guarded([hash = *hash](Store& store) {
                const auto p = store.Rename(hash, DrawPlayerName());
                if (!p) return Unauthorized();
                return Json(200, {{"id", p->id}, {"name", p->name}});
            })};
}

Routed Api::Daily(const Request& r, const std::string& date, const std::string& rest, const std::string& query) {
    const auto day = DailyChallenge::ParseDate(date);
    if (!day) return {Error(400, "bad_date", "The date is not a day written YYYY-MM-DD."), {}};
    // Both boards branch off before the future-day check, which therefore covers a submission and
    // the plain description of a day.
    if (rest == "top") return Top(r, date, query);
    if (rest == "around") return AroundMe(r, date);
    if (DailyChallenge::DayNumber(*day) > DailyChallenge::DayNumber(Today()))
        return {Error(404, "future_day", "That day has not begun yet."), {}};
    if (rest == "scores") return Submit(r, *day, date);
    // Day numbers count from the Unix epoch, as the result is used as Unix time. Day 100 gives 101
    // * 86400 + 36 * 3600 = 8856000, noon of day 102. Submit computes the same moment, and the two
    // must agree.
    const int64_t closes = (DailyChallenge::DayNumber(*day) + 1) * 86400 + kLateHours * 3600;
    std::string closesAt = ServerClock::IsoText(closes * 1000000);
    closesAt = closesAt.substr(0, 19) + "Z";
    return {Json(200, {{"date", date},
                       {"challenge", DailyChallenge::IdFor(*day)},
                       {"documentHash", daily_.documentHash},
                       {"closesAt", closesAt}}),
            {}};
}

Routed Api::Submit(const Request& r, CalendarDay day, const std::string& date) {
    const auto hash = BearerHash(r.authorization);
    if (!hash) return {Unauthorized(), {}};
    if (auto limited = LimitPlayer(*hash)) return {*limited, {}};
    const int64_t closes = (DailyChallenge::DayNumber(day) + 1) * 86400 + kLateHours * 3600;
    // The closing second itself is already too late. Time of arrival counts: a submission that
    // waits in the queue past this moment is still judged. The message spells out 36 hours and
    // must follow kLateHours.
    if (clock_.NowMicros() / 1000000 >= closes)
        return {Error(422, "too_late", "That day's board closed 36 hours after the day ended."), {}};
    // Replaying the moves is the costly part, so it waits until the token is known to belong to a
    // player. The stored score comes from the verdict, and the stored text is the parsed document
    // written out again, not the client's own.
    return {std::nullopt, Guarded([this, hash = *hash, day, date, body = r.body](Store& store) {
                const auto player = store.PlayerByToken(hash);
                if (!player) return Unauthorized();
                const ReplayRead read = ReadReplay(body);
                if (!read.document) return Refusal({false, 0, 0, -1, read.error});
                const ReplayVerdict verdict = VerifyReplay(*read.document, daily_.ChallengeFor(day));
                if (!verdict.ok) return Refusal(verdict);
                const SubmitResult result =
                    store.Submit(player->key, date, verdict.score, verdict.trays, int(read.document->moves.size()),
                                 WriteReplay(*read.document), ServerClock::IsoText(clock_.NowMicros()));
                if (result.outcome == SubmitOutcome::OtherReplayStored)
                    return Error(409, "already_ranked", "Another replay of this player is ranked for that day.");
                return Json(result.outcome == SubmitOutcome::Created ? 201 : 200, {{"rank", result.rank},
                                                                                   {"score", result.score},
                                                                                   {"entries", result.entries},
                                                                                   {"date", date},
                                                                                   {"name", player->name}});
            })};
}

Routed Api::Top(const Request& r, const std::string& date, const std::string& query) {
    int limit = 50;
    // Takes one part at a time: "a=1&limit=20" gives "a=1", then "limit=20". Other keys are
    // ignored; a repeated limit must be valid each time, and the last one counts. An empty query
    // makes one turn and leaves 50.
    for (size_t at = 0; at <= query.size();) {
        const size_t amp = std::min(query.find('&', at), query.size());
        const std::string_view part = std::string_view(query).substr(at, amp - at);
        at = amp + 1;
        if (!part.starts_with("limit=")) continue;
        const std::string_view n = part.substr(6);
        const bool digits =
            !n.empty() && n.size() <= 3 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Three digits at most keep stoi from overflowing. Anything else becomes 0, which the
        // range test refuses, so "1000" and "+5" both end as bad_limit.
        limit = digits ? std::stoi(std::string(n)) : 0;
        if (limit < 1 || limit > 100)
            return {Error(400, "bad_limit", "The limit is a whole number from 1 to 100."), {}};
    }
    // The token is optional here: with a missing, malformed or unknown one, me stays empty and the
    // board is still sent.
    const auto hash = BearerHash(r.authorization);
    return {std::nullopt, Guarded([hash, date, limit](Store& store) {
                std::optional<int64_t> me;
                if (hash)
                    if (const auto p = store.PlayerByToken(*hash)) me = p->key;
                json top = json::array();
                for (const BoardRow& row : store.Top(date, limit, me)) top.push_back(RowJson(row));
                return Json(200, {{"date", date}, {"entries", store.Entries(date)}, {"top", std::move(top)}});
            })};
}

Routed Api::AroundMe(const Request& r, const std::string& date) {
    const auto hash = BearerHash(r.authorization);
    if (!hash) return {Unauthorized(), {}};
    if (auto limited = LimitPlayer(*hash)) return {*limited, {}};
    return {std::nullopt, Guarded([hash = *hash, date](Store& store) {
                const auto player = store.PlayerByToken(hash);
                if (!player) return Unauthorized();
                const Around a = store.AroundPlayer(date, player->key);
                json around = json::array();
                for (const BoardRow& row : a.rows) around.push_back(RowJson(row));
                // A player without a rank that day still gets 200: rank stays null and score is
                // left out, so a client must test rank before it reads score.
                json body = {{"date", date}, {"entries", a.entries}, {"rank", nullptr}, {"around", std::move(around)}};
                if (a.rank) {
                    body["rank"] = *a.rank;
                    body["score"] = a.score;
                }
                return Json(200, body);
            })};
}

}  // namespace Quarn::Server
