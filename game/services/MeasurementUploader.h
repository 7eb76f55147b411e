// MeasurementUploader sends the analytics events to a GA4 Measurement Protocol stream, when the
// settings name one: POSTs of at most 25 events (the protocol's limit) with the install id as
// the client id, each event stamped with the time it happened. A batch that fails is sent again
// after a back-off that doubles each time (5 s up to 5 min, or longer when the server asks);
// one the server refuses for good (a 4xx other than 408 and 429) is dropped, as sending it
// again could never succeed. Every event waiting to go is also in upload_queue.jsonl in the
// data directory, so what a launch could not send the next one sends.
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
    };

    struct Options {
        size_t batchSize = 25;
        // A batch that is not full goes this long after its first event.
        std::chrono::milliseconds batchDelay{5000};
        std::chrono::milliseconds firstRetry{5000};
        std::chrono::milliseconds longestRetry{300000};
        size_t maxWaiting = 1000;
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

    size_t waiting() const { return waiting_.size(); }
    bool sending() const { return inFlight_ > 0; }

    // The protocol's rule for event names: a letter, then letters, digits or '_', at most 40.
    static bool IsEventName(std::string_view name);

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
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace Quarn
