/*
 * Keeps two sets of remote values, the fetched and the active ones, and moves them from source to
 * reader. A fetch passes the cache, throttle and one-at-a-time checks, then goes to the source;
 * its answer updates the fetched set, the tag and the fetch information. Readers see none of it
 * until ActivateAsync copies the fetched set over the active one. The state is loaded in the
 * constructor and written again after changes that must outlast the launch.
 */
#include "game/services/RemoteConfigService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "engine/core/UtcTime.h"
#include "engine/net/HeaderForm.h"
#include "game/foundation/Logger.h"
#include "game/services/ServiceFiles.h"

namespace Quarn {

namespace {

using nlohmann::json;
using std::chrono::system_clock;

constexpr auto kDefaultThrottle = std::chrono::seconds(60);

constexpr const char* kLabel = "Remote config";

// The tag the service keeps and sends back in If-None-Match; none for one of another form.
std::string CheckedETag(std::string tag) {
    // An empty tag passes without a log line, since it simply means there is none. A refused tag
    // becomes empty too, so the next fetch goes out with no tag.
    if (tag.empty() || engine::HeaderForm::IsEntityTag(tag)) return tag;
    Logger::e("Remote config: the ETag given (" + std::to_string(tag.size()) +
              " bytes) is not an entity tag; it is not kept");
    return {};
}

bool ReadValues(const json& document, const char* key, RemoteValues& out) {
    auto it = document.find(key);
    // A missing key counts as an empty set; a value of the wrong type fails the whole read,
    // possibly with some entries already in `out`.
    if (it == document.end()) return true;
    if (!it->is_object()) return false;
    for (const auto& item : it->items()) {
        if (!item.value().is_string()) return false;
        out[item.key()] = item.value().get<std::string>();
    }
    return true;
}

}  // namespace

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Failure";
}

RemoteConfigService::RemoteConfigService(std::unique_ptr<RemoteConfigSource> source, std::filesystem::path stateFile,
                                         engine::BackgroundWorker* worker, Clock clock)
    : source_(source ? std::move(source) : std::make_unique<NoRemoteConfigSource>()),
      stateFile_(std::move(stateFile)),
      worker_(worker),
      clock_(clock ? std::move(clock) : Clock([] { return system_clock::now(); })) {
    // Runs in the body because loading may use the clock and also save, which needs the file path
    // and the worker set.
    Load();
}

RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskState)> done) {
    // Leaves info_ alone, so it still reads Pending for the fetch that is out.
    if (fetching_) {
        done(FetchTaskState::Canceled);
        return;
    }
    const auto now = clock_();
    // A default fetchTime means nothing was ever fetched, so the cache can't answer. With an
    // expiration of 3600 s and a fetch 600 s ago, the call completes here without a request; with
    // zero it goes on.
    if (cacheExpiration.count() > 0 && info_.fetchTime != system_clock::time_point{} &&
        now - info_.fetchTime < cacheExpiration) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        done(FetchTaskState::Completed);
        return;
    }
    // Checked after the cache, so values that are fresh enough still complete during a throttle.
    if (now < info_.throttledEndTime) {
        Logger::w("Remote config: not asking before " + engine::UtcTimeText(info_.throttledEndTime) +
                  ", as the source asked");
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        done(FetchTaskState::Faulted);
        return;
    }
    // Set before Fetch because a source may answer inside the call, as NoRemoteConfigSource does;
    // set afterwards, it would stay true and cancel every later fetch.
    fetching_ = true;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    std::weak_ptr<char> alive = alive_;
    source_->Fetch(etag_, [this, alive, done = std::move(done)](RemoteFetchAnswer answer) {
        // An answer that comes after the service is destroyed is discarded, and `done` is then not
        // called.
        if (!alive.expired()) OnAnswer(std::move(answer), done);
    });
}

void RemoteConfigService::OnAnswer(RemoteFetchAnswer answer, const std::function<void(FetchTaskState)>& done) {
    // Cleared before `done` runs, so a completion may start the next fetch itself.
    fetching_ = false;
    const auto now = clock_();
    using Kind = RemoteFetchAnswer::Kind;
    // Taken as a success, this would stamp a fetch time on values that don't exist, and the cache
    // check would then hold back real fetches.
    if (answer.kind == Kind::NotModified && info_.fetchTime == system_clock::time_point{}) {
        answer = RemoteFetchAnswer::Failure("an unchanged answer, but no values were ever fetched");
    }
    switch (answer.kind) {
        case Kind::Values:
            fetched_ = std::move(answer.values);
            etag_ = CheckedETag(std::move(answer.etag));
            // New values share the success bookkeeping with an unchanged answer, which keeps the
            // fetched set and tag but renews the fetch time and lifts the throttle.
            [[fallthrough]];
        case Kind::NotModified:
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = now;
            info_.throttledEndTime = {};
            Save();
            done(FetchTaskState::Completed);
            return;
        case Kind::Throttled:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            // Without a named end the throttle lasts 60 s. An end in the past becomes now, which
            // no longer blocks, and one three days off becomes 24 hours from now.
            info_.throttledEndTime = std::clamp(answer.throttledUntil.value_or(now + kDefaultThrottle), now,
                                                now + std::chrono::duration_cast<system_clock::duration>(kMaxThrottle));
            Logger::w("Remote config: throttled by the source until " + engine::UtcTimeText(info_.throttledEndTime));
            Save();
            done(FetchTaskState::Faulted);
            return;
        // Nothing that is stored changes here, so there is no save; the earlier values, tag and
        // fetch time stay.
        case Kind::Failed:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            Logger::w("Remote config: fetch failed: " + answer.reason);
            done(FetchTaskState::Faulted);
            return;
    }
}

void RemoteConfigService::ActivateAsync() {
    // A copy rather than a move: a later unchanged answer relies on the fetched set still being
    // there for the next activation.
    active_ = fetched_;
    Save();
}

RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    auto it = active_.find(std::string(key));
    // An unknown key gives a default-built value instead of an error.
    return it == active_.end() ? RemoteConfigValue() : RemoteConfigValue(it->second);
}

void RemoteConfigService::Load() {
    if (stateFile_.empty()) return;
    std::optional<json> stored = ServiceFiles::Read(stateFile_, kMaxStateBytes, 3, "Remote config: stored values");
    if (!stored) return;
    // Read into locals first, so a document that fails halfway leaves the members as they were.
    RemoteValues fetched, active;
    if (!stored->is_object() || !ReadValues(*stored, "fetched", fetched) || !ReadValues(*stored, "active", active)) {
        Logger::e("Remote config: stored values ignored: " + stateFile_.string() + " is not a state document");
        return;
    }
    const json& document = *stored;
    fetched_ = std::move(fetched);
    active_ = std::move(active);
    std::string etag;
    if (auto it = document.find("etag"); it != document.end() && it->is_string()) etag = it->get<std::string>();
    etag_ = CheckedETag(etag);
    info_.fetchTime = ServiceFiles::StoredTime(document, "fetch_time_ms", kLabel);
    info_.throttledEndTime = ServiceFiles::StoredTime(document, "throttled_until_ms", kLabel);
    // A stored end further off than any source may ask for is a damaged file, not a wish. The
    // file then keeps the end this launch goes by, so the next launch after it asks again.
    const auto latest = clock_() + std::chrono::duration_cast<system_clock::duration>(kMaxThrottle);
    const bool clamped = info_.throttledEndTime > latest;
    if (clamped) {
        Logger::w("Remote config: the stored throttle ends later than a day from now; it ends at " +
                  engine::UtcTimeText(latest));
        info_.throttledEndTime = latest;
    }
    // Also saves when the stored tag was refused, so the file stops carrying it. A tag that is
    // absent or not a string reads as empty on both sides and causes no write.
    if (clamped || etag_ != etag) Save();
}

void RemoteConfigService::Save() {
    if (stateFile_.empty()) return;
    json document = {{"fetched", fetched_},
                     {"active", active_},
                     {"etag", etag_},
                     {"fetch_time_ms", ServiceFiles::StoredMillis(info_.fetchTime)},
                     {"throttled_until_ms", ServiceFiles::StoredMillis(info_.throttledEndTime)}};
    // The replace handler swaps invalid UTF-8 in a value for the replacement character; the
    // library's default, strict handler would throw from dump.
    ServiceFiles::Write(worker_, stateFile_, document.dump(-1, ' ', false, json::error_handler_t::replace),
                        "Remote config");
}

}  // namespace Quarn
