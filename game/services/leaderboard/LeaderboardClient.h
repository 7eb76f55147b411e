// LeaderboardClient is the game's side of the score service: it registers the player once (id,
// token and drawn name kept in the preference store), sends each finished daily's replay from
// the SubmissionQueue, and fetches a day's top list and the rows around the player for the
// leaderboard screen. One request is out at a time.
//
// A submission that gets no answer, or a 429 or 5xx, stays queued and is sent again after a
// back-off that doubles (5 s up to 5 min, longer when Retry-After asks); one the service
// refuses for good (400, 404, 409, 413, 422 and any other 4xx) is dropped with a log line and
// kept as the last refusal for the screen. A 401 registers the player again, once, then the
// request goes again. Every answer is checked (LeaderboardAnswers) before any of it is used;
// the token never reaches a log.
//
// Owned by the connected services (built when the settings name a service), pumped by them once
// a frame; main thread only. The screen borrows it and reads its view after each version().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/services/leaderboard/LeaderboardAnswers.h"
#include "game/services/leaderboard/SubmissionQueue.h"

namespace engine {
class HttpClient;
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace Vantor::Leaderboard {

// What the screen can show of the day asked for.
enum class BoardState { Idle, Loading, Online, Empty, Offline };
const char* BoardStateName(BoardState state);

class LeaderboardClient {
public:
    // Monotonic seconds: the back-off's clock.
    using Clock = std::function<double()>;

    struct Options {
        double firstRetry = 5;
        double longestRetry = 300;
        double longestRetryAfter = 3600;  // the most a Retry-After may hold sending back
    };

    static constexpr const char* PREFS_LEADERBOARD_ID = "prefs_leaderboard_id";
    static constexpr const char* PREFS_LEADERBOARD_TOKEN = "prefs_leaderboard_token";
    static constexpr const char* PREFS_LEADERBOARD_NAME = "prefs_leaderboard_name";
    // The service the player is registered with: another address registers anew, so a token
    // never goes to a service that did not issue it.
    static constexpr const char* PREFS_LEADERBOARD_SERVICE = "prefs_leaderboard_service";
    static constexpr int kTopLimit = 50;

    // `baseUrl` is the settings' address (checked there); the client appends /v1/...
    LeaderboardClient(engine::HttpClient& http, std::string baseUrl, Clock clock, Options options);
    LeaderboardClient(engine::HttpClient& http, std::string baseUrl, Clock clock = nullptr)
        : LeaderboardClient(http, std::move(baseUrl), std::move(clock), Options{}) {}
    ~LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    // Sends the next request when one is due.
    void Pump();
    // A result was queued: look at the queue now rather than at the next check.
    void QueueChanged();
    // Fetches `date`'s top list and the rows around the player (registering first if need be).
    void Refresh(const std::string& date);
    // The player asked again: the view is fetched again and the queue sent now (a Retry-After
    // the service asked for still holds).
    void Retry();
    // Asks the service for another drawn name.
    void DrawNewName();

    // --- the view ---
    BoardState state() const { return state_; }
    const std::string& date() const { return date_; }
    int entries() const { return entries_; }
    const std::vector<Row>& top() const { return top_; }
    const std::vector<Row>& around() const { return around_; }
    std::optional<int> myRank() const { return myRank_; }
    std::optional<int> myScore() const { return myScore_; }
    std::string name() const;
    bool registered() const;
    size_t queueLength() const { return queue_.size(); }
    // The last fault shown to the player (no answer, a bad answer, a refused score); empty when
    // the last request went well.
    const std::string& lastError() const { return lastError_; }
    // The last score the service refused for good: "YYYY-MM-DD: reason".
    const std::string& lastRefusal() const { return lastRefusal_; }
    bool renaming() const { return wantRename_ || inFlight_ == Op::Rename; }
    // Bumped by every change of the view.
    uint64_t version() const { return version_; }
    bool busy() const { return inFlight_ != Op::None; }

private:
    enum class Op { None, Register, Submit, Top, Around, Rename };

    void Send(Op op, engine::HttpRequest request);
    void OnAnswer(Op op, const engine::HttpResponse& response);
    void OnRegistered(const engine::HttpResponse& response);
    void OnSubmitted(const engine::HttpResponse& response);
    void OnTop(const engine::HttpResponse& response);
    void OnAround(const engine::HttpResponse& response);
    void OnRenamed(const engine::HttpResponse& response);
    // A 401 to a request with the token: forget the player and register again, once.
    bool Reregister(const engine::HttpResponse& response);
    void BackOff(const engine::HttpResponse& response, const std::string& what);
    void ReloadQueue();
    void Fail(const std::string& error);
    void Changed() { ++version_; }
    engine::HttpRequest Request(const char* method, const std::string& path, bool bearer) const;

    engine::HttpClient& http_;
    std::string base_;
    Clock clock_;
    Options options_;
    std::vector<Submission> queue_;
    bool queueDirty_ = true;
    double nextQueueCheck_ = 0;
    Op inFlight_ = Op::None;
    std::optional<Submission> sending_;
    int failures_ = 0;
    double nextAttempt_ = 0;
    double retryAfterUntil_ = 0;
    bool reregistered_ = false;
    bool wantTop_ = false, wantAround_ = false, wantRename_ = false;
    BoardState state_ = BoardState::Idle;
    std::string date_;
    int entries_ = 0;
    std::vector<Row> top_, around_;
    std::optional<int> myRank_, myScore_;
    std::string lastError_, lastRefusal_;
    uint64_t version_ = 1;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Vantor::Leaderboard
