/*
 * Runs the score service's requests as a small state machine driven by Pump. Public calls only set
 * flags such as wantTop_ or queueDirty_; Pump picks one due request, Send marks it in inFlight_,
 * and the answer goes through OnAnswer to a handler that updates the view, the preferences or the
 * queue. A flag or a queued score left in place is what makes a request go again, so handlers
 * clear them only when the request is finished with. The back-off time nextAttempt_ holds back
 * scores and registration, not the requests for the view.
 */
#include "game/services/leaderboard/LeaderboardClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/RetryAfter.h"
#include "game/foundation/Logger.h"
#include "game/foundation/PrefsUtils.h"

namespace Vantor::Leaderboard {

namespace {

using Quarn::Logger;
using Quarn::PrefsUtils;

// How often the stored queue is looked at when nobody said it changed.
constexpr double kQueueCheck = 1;

// A 401 is not counted here, because OnSubmitted treats it separately.
bool Retryable(const engine::HttpResponse& response) {
    return !response.answered() || response.status >= 500 || response.status == 408 || response.status == 429;
}

std::string Describe(const engine::HttpResponse& response) {
    if (!response.answered()) return response.error;
    const std::string reason = ErrorReason(response.body);
    return "HTTP " + std::to_string(response.status) + (reason.empty() ? "" : " " + reason);
}

// A steady clock, so that a change of the system time neither shortens nor stretches a back-off.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* BoardStateName(BoardState state) {
    switch (state) {
        case BoardState::Idle:
            return "idle";
        case BoardState::Loading:
            return "loading";
        case BoardState::Online:
            return "online";
        case BoardState::Empty:
            return "empty";
        case BoardState::Offline:
            return "offline";
    }
    return "idle";
}

// Trailing slashes go because the paths begin with one, and because registered() compares this
// text exactly: the same address with and without a slash would otherwise count as two services.
LeaderboardClient::LeaderboardClient(engine::HttpClient& http, std::string baseUrl, Clock clock, Options options)
    : http_(http),
      base_(std::move(baseUrl)),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      options_(options) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

// Destroying alive_ expires the weak pointers held by callbacks, so an answer that arrives later
// is dropped.
LeaderboardClient::~LeaderboardClient() = default;

std::string LeaderboardClient::name() const {
    if (!registered()) return "";
    const std::string stored = PrefsUtils::GetString(PREFS_LEADERBOARD_NAME, "");
    return IsPlayerName(stored) ? stored : std::string();
}

// Read from the preferences on each call, so deleting the id or the token is enough to make the
// player unregistered.
bool LeaderboardClient::registered() const {
    return PrefsUtils::GetString(PREFS_LEADERBOARD_SERVICE, "") == base_ &&
           IsHex(PrefsUtils::GetString(PREFS_LEADERBOARD_ID, ""), 32) &&
           IsHex(PrefsUtils::GetString(PREFS_LEADERBOARD_TOKEN, ""), 64);
}

void LeaderboardClient::QueueChanged() { queueDirty_ = true; }

void LeaderboardClient::Refresh(const std::string& date) {
    // A new day drops the old day's rows at once; asking for the same day keeps them on view while
    // it loads.
    if (date != date_) {
        top_.clear();
        around_.clear();
        myRank_.reset();
        myScore_.reset();
        entries_ = 0;
    }
    date_ = date;
    wantTop_ = wantAround_ = true;
    state_ = BoardState::Loading;
    Changed();
}

void LeaderboardClient::Retry() {
    failures_ = 0;
    // With the clock at 100 and a Retry-After until 160, the next attempt waits for 160; one that
    // ended at 40 gives 100, which is now.
    nextAttempt_ = std::max(clock_(), retryAfterUntil_);
    queueDirty_ = true;
    if (!date_.empty()) Refresh(date_);
}

void LeaderboardClient::DrawNewName() {
    // Without a player, Pump registers first if it may and leaves this flag set, so the rename
    // follows.
    wantRename_ = true;
    Changed();
}

void LeaderboardClient::ReloadQueue() {
    const size_t before = queue_.size();
    queue_ = SubmissionQueue::Load();
    queueDirty_ = false;
    nextQueueCheck_ = clock_() + kQueueCheck;
    // The view shows only the queue's length, so a reload of equal length does not bump the
    // version.
    if (queue_.size() != before) Changed();
}

engine::HttpRequest LeaderboardClient::Request(const char* method, const std::string& path, bool bearer) const {
    engine::HttpRequest request;
    request.method = method;
    request.url = base_ + path;
    if (bearer)
        request.headers.emplace_back("Authorization", "Bearer " + PrefsUtils::GetString(PREFS_LEADERBOARD_TOKEN, ""));
    if (request.method == "POST") request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    return request;
}

// The order is registration, score, rename, top list, then the rows around the player. Scores go
// before the view so that the lists fetched afterwards can include them.
void LeaderboardClient::Pump() {
    if (inFlight_ != Op::None) return;
    const double now = clock_();
    if (queueDirty_ || now >= nextQueueCheck_) ReloadQueue();
    const bool sendDue = !queue_.empty() && now >= nextAttempt_;
    const bool wantsPlayer = sendDue || wantAround_ || wantRename_;
    if (!registered()) {
        if (wantsPlayer && now >= nextAttempt_) {
            engine::HttpRequest request = Request("POST", "/v1/players", false);
            request.body = "{}";
            return Send(Op::Register, std::move(request));
        }
        // No player yet and none may be made now: only the top list can be fetched.
        wantAround_ = wantRename_ = false;
    } else if (sendDue) {
        // A copy is kept because OnSubmitted needs the submission itself to remove it from the
        // stored queue.
        sending_ = queue_.front();
        engine::HttpRequest request = Request("POST", "/v1/daily/" + sending_->date + "/scores", true);
        request.body = sending_->replay;
        return Send(Op::Submit, std::move(request));
    } else if (wantRename_) {
        engine::HttpRequest request = Request("POST", "/v1/players/me/name", true);
        request.body = "{}";
        return Send(Op::Rename, std::move(request));
    }
    if (wantTop_) {
        return Send(Op::Top,
                    Request("GET", "/v1/daily/" + date_ + "/top?limit=" + std::to_string(kTopLimit), registered()));
    }
    // Reached only with a registered player, since the branch above clears the flag otherwise, so
    // there is a token to send.
    if (wantAround_) return Send(Op::Around, Request("GET", "/v1/daily/" + date_ + "/around/me", true));
}

void LeaderboardClient::Send(Op op, engine::HttpRequest request) {
    // Set before the call, so that a callback run inside http_.Send would not have its reset to
    // None overwritten.
    inFlight_ = op;
    std::weak_ptr<char> alive = alive_;
    http_.Send(std::move(request), [this, alive, op](engine::HttpResponse response) {
        // Must come before any use of `this`, which may be gone by then.
        if (alive.expired()) return;
        inFlight_ = Op::None;
        OnAnswer(op, response);
        Changed();
    });
}

void LeaderboardClient::OnAnswer(Op op, const engine::HttpResponse& response) {
    switch (op) {
        case Op::Register:
            return OnRegistered(response);
        case Op::Submit:
            return OnSubmitted(response);
        case Op::Top:
            return OnTop(response);
        case Op::Around:
            return OnAround(response);
        case Op::Rename:
            return OnRenamed(response);
        case Op::None:
            return;
    }
}

void LeaderboardClient::Fail(const std::string& error) {
    lastError_ = error;
    Logger::w("Leaderboard: " + error);
}

void LeaderboardClient::BackOff(const engine::HttpResponse& response, const std::string& what) {
    const double now = clock_();
    ++failures_;
    // With the default options the delays run 5, 10, 20, 40, 80, 160 and then 300 seconds. The cap
    // on the exponent keeps the power bounded however long the failures go on.
    double delay = std::min(options_.longestRetry, options_.firstRetry * std::pow(2.0, std::min(failures_ - 1, 16)));
    if (const std::string* header = response.Header("retry-after")) {
        const auto wallNow = std::chrono::system_clock::now();
        if (auto until = engine::RetryAfterTime(*header, wallNow)) {
            // The header's time is a wall-clock point, so it is turned into a length before being
            // added to clock_'s own time.
            const double asked = std::chrono::duration<double>(*until - wallNow).count();
            retryAfterUntil_ = now + std::clamp(asked, 0.0, options_.longestRetryAfter);
            // Retry-After can lengthen the delay but not shorten it: at a delay of 20, asking for
            // 3 gives 20, 120 gives 120 and 7200 gives 3600 by default. std::clamp needs its low
            // bound no higher than its high one, so longestRetry must not exceed
            // longestRetryAfter.
            delay = std::clamp(asked, delay, options_.longestRetryAfter);
        }
    }
    nextAttempt_ = now + delay;
    Fail(what + " (" + Describe(response) + "); trying again in " + std::to_string(int(std::ceil(delay))) + " s");
}

// True means the answer is dealt with and the handler must return before clearing its flag, so
// that the request is repeated. reregistered_ is reset by a later success with the token, not by
// the registration itself; otherwise a service that kept answering 401 would cause endless
// registrations.
bool LeaderboardClient::Reregister(const engine::HttpResponse& response) {
    if (response.status != 401 || reregistered_) return false;
    reregistered_ = true;
    Logger::w("Leaderboard: the service no longer knows this player; registering again");
    PrefsUtils::DeleteKey(PREFS_LEADERBOARD_ID);
    PrefsUtils::DeleteKey(PREFS_LEADERBOARD_TOKEN);
    PrefsUtils::Save();
    nextAttempt_ = std::max(clock_(), retryAfterUntil_);
    return true;
}

void LeaderboardClient::OnRegistered(const engine::HttpResponse& response) {
    // Any failure backs off, a 4xx included, because nothing can be sent for the player without an
    // id and token.
    if (!response.ok()) return BackOff(response, "the score service did not register the player");
    Answer<Registration> answer = ReadRegistration(response.body);
    if (!answer.value) return BackOff(response, "refused the score service's registration: " + answer.error);
    PrefsUtils::SetString(PREFS_LEADERBOARD_ID, answer.value->id);
    PrefsUtils::SetString(PREFS_LEADERBOARD_TOKEN, answer.value->token);
    PrefsUtils::SetString(PREFS_LEADERBOARD_NAME, answer.value->name);
    // Stored with the id and token because registered() needs all three to match.
    PrefsUtils::SetString(PREFS_LEADERBOARD_SERVICE, base_);
    PrefsUtils::Save();
    failures_ = 0;
    lastError_.clear();
    Logger::d("Leaderboard: registered as " + answer.value->name);
}

void LeaderboardClient::OnSubmitted(const engine::HttpResponse& response) {
    const Submission sent = *std::exchange(sending_, std::nullopt);
    if (Reregister(response)) return;
    // A 401 that gets this far came after a repeated registration; the score stays queued instead
    // of being dropped as refused.
    if (Retryable(response) || response.status == 401)
        return BackOff(response, "the score of " + sent.date + " was not sent");
    if (!response.ok()) {
        const std::string reason = ErrorReason(response.body);
        lastRefusal_ = sent.date + ": " + (reason.empty() ? "HTTP " + std::to_string(response.status) : reason);
        lastError_ = "score refused: " + lastRefusal_;
        Logger::e("Leaderboard: the score service refused the score of " + sent.date + " (" + Describe(response) +
                  "); it is dropped");
        SubmissionQueue::Remove(sent);
        // queue_ is a copy of the store, so without the reload Pump could send the removed score
        // again.
        ReloadQueue();
        return;
    }
    Answer<Submitted> answer = ReadSubmitted(response.body);
    // The service stores a replay once; sending it again answers the same, so a bad answer waits.
    if (!answer.value) return BackOff(response, "refused the score service's answer to a score: " + answer.error);
    failures_ = 0;
    reregistered_ = false;
    lastError_.clear();
    SubmissionQueue::Remove(sent);
    ReloadQueue();
    Logger::d("Leaderboard: the score of " + sent.date + " is ranked " + std::to_string(answer.value->rank) + " of " +
              std::to_string(answer.value->entries));
    // A new score can move the ranks, so the lists are fetched again if this day is the one on
    // view.
    if (sent.date == date_) {
        myRank_ = answer.value->rank;
        myScore_ = answer.value->score;
        wantTop_ = wantAround_ = true;
        if (state_ != BoardState::Idle) state_ = BoardState::Loading;
    }
}

void LeaderboardClient::OnTop(const engine::HttpResponse& response) {
    if (Reregister(response)) return;
    // Cleared on failure too: a failed list is not repeated by itself but waits for something to
    // set the flag again, such as Retry.
    wantTop_ = false;
    if (!response.ok()) {
        // The rows around the player are given up as well, as the board is now shown as offline.
        wantAround_ = false;
        state_ = BoardState::Offline;
        return Fail("no top list for " + date_ + " (" + Describe(response) + ")");
    }
    Answer<Top> answer = ReadTop(response.body, date_);
    if (!answer.value) {
        wantAround_ = false;
        state_ = BoardState::Offline;
        return Fail("refused the score service's top list: " + answer.error);
    }
    // With a player the request carried the token, so this success shows that the service accepts
    // it.
    if (registered()) reregistered_ = false;
    lastError_.clear();
    entries_ = answer.value->entries;
    top_ = std::move(answer.value->rows);
    state_ = top_.empty() ? BoardState::Empty : BoardState::Online;
}

void LeaderboardClient::OnAround(const engine::HttpResponse& response) {
    if (Reregister(response)) return;
    wantAround_ = false;
    // A failure here leaves state_ alone, so a top list already on view stays there.
    if (!response.ok()) return Fail("no rank for " + date_ + " (" + Describe(response) + ")");
    Answer<Around> answer = ReadAround(response.body, date_);
    if (!answer.value) return Fail("refused the score service's rows around the player: " + answer.error);
    reregistered_ = false;
    around_ = std::move(answer.value->rows);
    myRank_ = answer.value->rank;
    // The answer's score is 0 when there is no rank, and that must not appear as a real score.
    myScore_ = answer.value->rank ? std::optional<int>(answer.value->score) : std::nullopt;
    // The two answers are taken at different moments, so the larger count is kept: 120 and then
    // 121 gives 121.
    entries_ = std::max(entries_, answer.value->entries);
}

void LeaderboardClient::OnRenamed(const engine::HttpResponse& response) {
    if (Reregister(response)) return;
    wantRename_ = false;
    if (!response.ok()) return Fail("no new name (" + Describe(response) + ")");
    Answer<Registration> answer = ReadRename(response.body, PrefsUtils::GetString(PREFS_LEADERBOARD_ID, ""));
    if (!answer.value) return Fail("refused the score service's new name: " + answer.error);
    reregistered_ = false;
    lastError_.clear();
    // Only the name is stored; the token in this answer is empty, and saving it would end the
    // registration.
    PrefsUtils::SetString(PREFS_LEADERBOARD_NAME, answer.value->name);
    PrefsUtils::Save();
    Logger::d("Leaderboard: now named " + answer.value->name);
    // The rows show names: fetch them again.
    if (!date_.empty()) wantTop_ = wantAround_ = true;
}

}  // namespace Vantor::Leaderboard
