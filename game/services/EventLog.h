// EventLog is the record of everything the game reports to its analytics and attribution
// services: every event, user property, ad revenue record and attribution event becomes one
// line of events.jsonl in the data directory, a JSON object with `time` (UTC), `channel`,
// `name` and `parameters`. Past 5 MiB the file becomes events.jsonl.1 (replacing the older
// one), so two files are kept.
//
// The main thread only stamps the time and hands the record over; turning it into text and
// writing it happen on the background worker, so a record costs the frame next to nothing.
// Owned by the installed services, with the worker it borrows.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/PlatformServices.h"

namespace engine {
class BackgroundWorker;
class RotatingFile;
}  // namespace engine

namespace Quarn {

class EventLog {
public:
    static constexpr size_t kMaxBytes = size_t(5) << 20;

    // The channels of the records.
    static constexpr const char* kAnalytics = "analytics";
    static constexpr const char* kUserProperty = "user_property";
    static constexpr const char* kAttribution = "attribution";
    static constexpr const char* kAdRevenue = "ad_revenue";

    EventLog(engine::BackgroundWorker& worker, std::filesystem::path file, size_t maxBytes = kMaxBytes);
    ~EventLog();

    void Record(const char* channel, std::string_view name, AnalyticsParameters parameters);
    void Record(const char* channel, std::string_view name, const AttributionValues& values);

    const std::filesystem::path& file() const { return file_; }

private:
    // The worker's side: the file, and whether a fault was reported already (once is enough).
    struct Output;

    engine::BackgroundWorker& worker_;
    std::filesystem::path file_;
    std::shared_ptr<Output> out_;
};

}  // namespace Quarn
