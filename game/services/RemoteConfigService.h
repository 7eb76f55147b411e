// RemoteConfigService is the game's remote configuration service, shaped like the one the
// phones use: fetch (always from the source with a cache expiration of zero), the information
// on the last fetch (status, failure reason, throttle end, fetch time), activation of the
// fetched values, and the values read by key. Fetched and active values, their ETag and the
// throttle end are kept across launches in one state file in the data directory, so values
// activated once stay in force until the next activation.
//
// Owned by the installed services; main thread only. A source that asks to be left alone
// (throttled) is not asked again before the time it named, at most a day; a file that keeps a
// later end is rewritten with the day. An ETag is kept only when it is an entity tag.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/RemoteConfigSource.h"
#include "game/services/RemoteConfigValue.h"

namespace engine {
class BackgroundWorker;
}

namespace Quarn {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How a fetch task ended, as its completion sees it.
enum class FetchTaskState { Completed, Faulted, Canceled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point throttledEndTime{};
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
};

class RemoteConfigService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // A throttle end further away than this is taken as this.
    static constexpr std::chrono::hours kMaxThrottle{24};
    static constexpr size_t kMaxStateBytes = size_t(4) << 20;

    // `stateFile` empty: nothing is kept. `worker` null: the state is written on the caller.
    RemoteConfigService(std::unique_ptr<RemoteConfigSource> source, std::filesystem::path stateFile = {},
                        engine::BackgroundWorker* worker = nullptr, Clock clock = nullptr);
    ~RemoteConfigService();

    // Fetches from the source unless the last successful fetch is younger than
    // `cacheExpiration`; `done` runs once, on the main thread. A fetch asked for while one is
    // out is canceled at once (the one out goes on).
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskState)> done);
    const ConfigInfo& Info() const { return info_; }
    // Makes the fetched values the active ones.
    void ActivateAsync();
    // The active value of `key`.
    RemoteConfigValue GetValue(std::string_view key) const;
    const RemoteValues& activeValues() const { return active_; }

private:
    void OnAnswer(RemoteFetchAnswer answer, const std::function<void(FetchTaskState)>& done);
    void Load();
    void Save();

    std::unique_ptr<RemoteConfigSource> source_;
    std::filesystem::path stateFile_;
    engine::BackgroundWorker* worker_;
    Clock clock_;
    ConfigInfo info_;
    RemoteValues fetched_, active_;
    std::string etag_;
    bool fetching_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

const char* LastFetchStatusName(LastFetchStatus status);

}  // namespace Quarn
