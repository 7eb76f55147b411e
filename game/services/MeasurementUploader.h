// MeasurementUploader sends the analytics events to a GA4 Measurement Protocol stream, when the
// settings name one: POSTs of at most 25 events (the protocol's limit) with the install id as
// the client id and the player's consent answer (ad_user_data and ad_personalization GRANTED
// only after a "yes"), each event stamped with the time it happened, the launch's session id
// and the time the app had focus since the event before (engagement_time_msec), as the
// protocol's activity reports need. Parameter names the protocol would refuse (its form, its
// reserved names and prefixes) are left out of the event. A batch that fails is sent again
// after a back-off that doubles each time (5 s up to 5 min, or longer when the server asks);
// one the server refuses for good (a 4xx other than 408 and 429) is dropped, as sending it
// again could never succeed. Every event waiting to go is also in upload_queue.jsonl in the
// data directory, so what a launch could not send the next one sends. When the app loses focus
// (and so before a quit) everything waiting is sent at once, not after its batch's delay.
//
// Owned by the installed services; main thread only (the queue file is written by the
// background worker). Pump, once a frame, sends a batch when one is due.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "game/services/GameSettings.h"
#include "game/services/PlatformServices.h"

namespace engine {
class BackgroundWorker;
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace Quarn {

class MeasurementUploader {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Event {
        std::string name;
        AnalyticsParameters parameters;
        int64_t timestampMicros = 0;
        int64_t sessionId = 0;       // 0: none (an event kept by an older build)
        int64_t engagementMsec = 0;  // 0: none
    };

    struct Options {
        size_t batchSize = 25;
        // A batch that is not full goes this long after its first event.
        std::chrono::milliseconds batchDelay{5000};
        std::chrono::milliseconds firstRetry{5000};
        std::chrono::milliseconds longestRetry{300000};
        size_t maxWaiting = 1000;
        // The player's consent answer; null, or none (not asked yet), sends it as denied.
        std::function<std::optional<bool>()> consent;
    };

    static constexpr size_t kMaxQueueFileBytes = size_t(4) << 20;

    MeasurementUploader(engine::HttpClient& http, engine::BackgroundWorker* worker, AnalyticsUploadSettings stream,
                        std::string clientId, std::filesystem::path queueFile, Options options, Clock clock = nullptr);
    MeasurementUploader(engine::HttpClient& http, engine::BackgroundWorker* worker, AnalyticsUploadSettings stream,
                        std::string clientId, std::filesystem::path queueFile)
        : MeasurementUploader(http, worker, std::move(stream), std::move(clientId), std::move(queueFile), Options{}) {}
    ~MeasurementUploader();

    void Add(std::string_view name, const AnalyticsParameters* parameters);
    void SetUserProperty(std::string_view key, std::string_view value);
    void Pump();
    // The app lost or gained focus: engagement counts focused time only, and losing focus
    // sends everything waiting now.
    void SetFocus(bool hasFocus);
    // Sends everything waiting, a batch after the other, without the batches' delay (a batch
    // that fails ends it: the back-off decides when to try again).
    void SendWaiting();

    size_t waiting() const { return waiting_.size(); }
    bool sending() const { return inFlight_ > 0; }
    int64_t sessionId() const { return sessionId_; }

    // The protocol's rule for event names: a letter, then letters, digits or '_', at most 40.
    static bool IsEventName(std::string_view name);
    // The same form for parameter names, without the protocol's reserved names
    // (engagement_time_msec, gclid, session_id, session_number) and prefixes (firebase_, ga_,
    // google_).
    static bool IsParameterName(std::string_view name);

private:
    struct QueueFile;

    void Send();
    void OnAnswer(const engine::HttpResponse& response, size_t count);
    void Retry(const engine::HttpResponse& response);
    void Drop(size_t count);
    void KeepWithinLimit();
    void Rewrite();
    void Load();
    std::string BatchBody(size_t count) const;
    AnalyticsParameters Accepted(std::string_view event, const AnalyticsParameters& parameters);
    int64_t TakeEngagementMsec();

    engine::HttpClient& http_;
    engine::BackgroundWorker* worker_;
    AnalyticsUploadSettings stream_;
    std::string clientId_;
    Options options_;
    Clock clock_;
    std::shared_ptr<QueueFile> queueFile_;
    std::deque<std::shared_ptr<const Event>> waiting_;
    std::map<std::string, std::string> userProperties_;
    size_t inFlight_ = 0;  // the first inFlight_ waiting events are being sent
    int failures_ = 0;
    std::chrono::steady_clock::time_point dueAt_{};
    std::chrono::steady_clock::time_point nextAttempt_{};
    bool warnedFull_ = false;
    bool flushing_ = false;  // sending everything waiting, due or not
    int64_t sessionId_ = 0;
    bool focused_ = true;
    std::chrono::steady_clock::time_point engagedSince_{};
    std::chrono::steady_clock::duration engaged_{};  // focused time before engagedSince_
    std::set<std::string> refusedNames_;             // logged once each
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Quarn
