/*
 * Queues analytics events and posts them in batches, keeping unsent ones in a file so that they
 * outlast the run. Add puts an event into waiting_ and posts an append to the worker; Pump decides
 * when a batch is due, and Send posts the front of waiting_ without removing it. OnAnswer then
 * either drops that batch or sets a time for another try. Removing events rewrites the file from a
 * snapshot. One request is in flight at a time, and Pump must be called regularly, because there
 * is no timer here.
 */
#include "game/services/MeasurementUploader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/io/BackgroundWorker.h"
#include "engine/io/SmallFile.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RetryAfter.h"
#include "engine/net/Url.h"
#include "game/foundation/JsonDocument.h"
#include "game/foundation/Logger.h"

namespace Quarn {

namespace {

using nlohmann::ordered_json;
using std::chrono::steady_clock;
using std::chrono::system_clock;

// The protocol's limits on one event and on user properties.
constexpr size_t kMaxParameters = 25;
constexpr size_t kMaxNameLength = 40;
constexpr size_t kMaxTextLength = 100;
constexpr size_t kMaxUserProperties = 25;
constexpr size_t kMaxUserPropertyName = 24;
constexpr size_t kMaxUserPropertyValue = 36;
// Older events are refused by the service.
constexpr auto kOldestEvent = std::chrono::hours(72);
// The parameters the upload adds to every event itself.
constexpr const char* kSessionId = "session_id";
constexpr const char* kEngagement = "engagement_time_msec";
// EventJson writes the first and third of these itself, so a caller's parameter of the same name
// would overwrite the upload's value.
constexpr std::string_view kReservedNames[] = {kEngagement, "gclid", kSessionId, "session_number"};
constexpr std::string_view kReservedPrefixes[] = {"firebase_", "ga_", "google_"};

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives both the request body and the queue line, so EventFromLine has to understand whatever is
// written here. The session and the engagement go in first and count towards the limit of 25,
// which leaves 23 places for the event's own parameters when both are present.
ordered_json EventJson(const MeasurementUploader::Event& event) {
    ordered_json params = ordered_json::object();
    if (event.sessionId > 0) params[kSessionId] = event.sessionId;
    if (event.engagementMsec > 0) params[kEngagement] = event.engagementMsec;
    for (const AnalyticsParameter& p : event.parameters) {
        if (params.size() >= kMaxParameters) break;
        if (const auto* text = std::get_if<std::string>(&p.value))
            params[p.name] = text->substr(0, kMaxTextLength);
        else
            params[p.name] = std::get<double>(p.value);
    }
    return {{"name", event.name}, {"params", params}, {"timestamp_micros", event.timestampMicros}};
}

// A positive integer the upload itself wrote into a queue line; 0 for anything else.
int64_t PositiveInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // A value above the signed range would turn negative in the cast, so it counts as 0 as
        // well.
        return u <= uint64_t(std::numeric_limits<int64_t>::max()) ? int64_t(u) : 0;
    }
    return value.is_number_integer() ? std::max<int64_t>(0, value.get<int64_t>()) : 0;
}

std::string EventLine(const MeasurementUploader::Event& event) {
    // The compact form escapes line breaks inside texts, so one event always fills exactly one
    // line. The length cut in EventJson can split a UTF-8 character; the replace handler
    // substitutes the broken bytes where the default one would throw.
    return EventJson(event).dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// One line of the queue file back into an event; none for a line that is not one.
std::shared_ptr<const MeasurementUploader::Event> EventFromLine(std::string_view line) {
    const nlohmann::json d = JsonDocument::Parse(line);
    // Covers a line cut short by a crash in the middle of a write, which does not parse as an
    // object.
    if (!d.is_object()) return nullptr;
    auto name = d.find("name");
    auto params = d.find("params");
    auto stamp = d.find("timestamp_micros");
    if (name == d.end() || !name->is_string() || !MeasurementUploader::IsEventName(name->get<std::string>()) ||
        params == d.end() || !params->is_object() || stamp == d.end() || !stamp->is_number_integer())
        return nullptr;
    auto event = std::make_shared<MeasurementUploader::Event>();
    event->name = name->get<std::string>();
    event->timestampMicros = stamp->get<int64_t>();
    for (const auto& item : params->items()) {
        // A restored event keeps the session in which it happened and does not join the one of
        // this run.
        if (item.key() == kSessionId)
            event->sessionId = PositiveInteger(item.value());
        else if (item.key() == kEngagement)
            event->engagementMsec = PositiveInteger(item.value());
        else if (!MeasurementUploader::IsParameterName(item.key()))
            continue;  // not from this upload
        else if (item.value().is_string())
            event->parameters.push_back({item.key(), item.value().get<std::string>()});
        else if (item.value().is_number())
            event->parameters.push_back({item.key(), item.value().get<double>()});
        else
            return nullptr;
    }
    return event;
}

// No answer, a server error, a timeout (408) or too many requests (429) may pass with time. Any
// other refusal, such as 400, is treated as final.
bool IsRetryable(const engine::HttpResponse& response) {
    return !response.answered() || response.status >= 500 || response.status == 408 || response.status == 429;
}

std::string Describe(const engine::HttpResponse& response) {
    return response.answered() ? "HTTP " + std::to_string(response.status) : response.error;
}

}  // namespace

// The worker's side of upload_queue.jsonl: appends go to an open handle; a rewrite replaces
// the whole file and opens it again.
struct MeasurementUploader::QueueFile {
    std::filesystem::path path;
    // Null until the first Append and again after each Replace; the next Append opens it.
    std::FILE* file = nullptr;
    // Limits the reports to one per run, so a full disk does not produce one for every event.
    bool reported = false;

    ~QueueFile() {
        if (file) std::fclose(file);
    }
    // An empty error means success, which lets Replace pass on the result of its write without
    // testing it.
    void Report(engine::BackgroundWorker* worker, const std::string& error) {
        if (reported || error.empty() || !worker) return;
        reported = true;
        worker->ReportError("Analytics upload queue: " + error);
    }
    void Append(const std::string& line, engine::BackgroundWorker* worker) {
        if (!file) file = std::fopen(path.c_str(), "ab");
        // The flush hands the line to the system at once, so it is not lost in the buffer if the
        // game crashes.
        if (!file || std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0)
            Report(worker, "cannot write " + path.string() + ": " + std::strerror(errno));
    }
    void Replace(const std::string& text, engine::BackgroundWorker* worker) {
        // The old handle must go first, since it would otherwise keep writing to the file that is
        // being replaced.
        if (file) std::fclose(file);
        file = nullptr;
        Report(worker, engine::SmallFile::WriteAtomically(path, text));
    }
};

// Accepts "level_up" but not "2nd_try" or "level-up". It also guards the lines read back from the
// queue file.
bool MeasurementUploader::IsEventName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(name.front())))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool MeasurementUploader::IsParameterName(std::string_view name) {
    if (!IsEventName(name)) return false;
    for (std::string_view reserved : kReservedNames)
        if (name == reserved) return false;
    for (std::string_view prefix : kReservedPrefixes)
        if (name.substr(0, prefix.size()) == prefix) return false;
    return true;
}

MeasurementUploader::MeasurementUploader(engine::HttpClient& http, engine::BackgroundWorker* worker,
                                         AnalyticsUploadSettings stream, std::string clientId,
                                         std::filesystem::path queueFile, Options options, Clock clock)
    : http_(http),
      worker_(worker),
      stream_(std::move(stream)),
      clientId_(std::move(clientId)),
      options_(std::move(options)),
      clock_(clock ? std::move(clock) : Clock([] { return steady_clock::now(); })),
      queueFile_(std::make_shared<QueueFile>(QueueFile{std::move(queueFile)})) {
    // With a batch size of 0, Send would post empty batches and never shorten the queue.
    options_.batchSize = std::clamp<size_t>(options_.batchSize, 1, 25);
    // A session a launch, named by the second it began, as the protocol's own clients do.
    sessionId_ = std::max<int64_t>(1, NowMicros() / 1'000'000);
    engagedSince_ = clock_();
    // Comes last because it uses the options and the clock, and before any task is posted, so the
    // file is not being written by this uploader while it is read.
    Load();
}

// Ending alive_ makes a late answer do nothing. Tasks already posted hold their own share of the
// QueueFile, and the last share to go closes the handle; the worker itself is held by plain
// pointer and must outlive those tasks.
MeasurementUploader::~MeasurementUploader() = default;

AnalyticsParameters MeasurementUploader::Accepted(std::string_view event, const AnalyticsParameters& parameters) {
    AnalyticsParameters accepted;
    for (const AnalyticsParameter& p : parameters) {
        if (IsParameterName(p.name)) {
            accepted.push_back(p);
            continue;
        }
        // Each refused name is logged once, for up to 100 names, so an event sent every second
        // does not flood the log. Keeping one character more than the limit lets a name that is
        // too long still show as such.
        if (refusedNames_.size() < 100 && refusedNames_.insert(p.name.substr(0, kMaxNameLength + 1)).second)
            Logger::e("Analytics upload: the parameter \"" + p.name.substr(0, kMaxNameLength + 1) + "\" of " +
                      std::string(event) + " is not a name the protocol takes; it is left out of the upload");
    }
    return accepted;
}

// Returns the focused time since the previous call and starts again from zero, so the events share
// out the play time without counting any twice. Three seconds in focus, ten away and two more in
// focus give 5000.
int64_t MeasurementUploader::TakeEngagementMsec() {
    const auto now = clock_();
    auto engaged = engaged_ + (focused_ ? now - engagedSince_ : steady_clock::duration::zero());
    engaged_ = {};
    engagedSince_ = now;
    // The protocol counts an event without engagement as no activity: at least a millisecond.
    return std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(engaged).count());
}

void MeasurementUploader::Add(std::string_view name, const AnalyticsParameters* parameters) {
    if (!IsEventName(name)) return;
    auto event = std::make_shared<const Event>(Event{std::string(name),
                                                     parameters ? Accepted(name, *parameters) : AnalyticsParameters{},
                                                     NowMicros(), sessionId_, TakeEngagementMsec()});
    // The delay runs from the first event in an empty queue; later events do not push the sending
    // back.
    if (waiting_.empty()) dueAt_ = clock_() + options_.batchDelay;
    waiting_.push_back(event);
    // The event is shared and constant, so the worker can still write it after waiting_ has
    // dropped it.
    if (worker_)
        worker_->Post([file = queueFile_, worker = worker_, event] { file->Append(EventLine(*event), worker); });
    // Must follow the append. A rewrite posted before it would already contain this event, and the
    // append would then add it a second time.
    KeepWithinLimit();
}

void MeasurementUploader::SetUserProperty(std::string_view key, std::string_view value) {
    if (key.empty() || key.size() > kMaxUserPropertyName) return;
    // When the table is full, a new key is ignored but a known one can still change its value.
    if (userProperties_.size() >= kMaxUserProperties && !userProperties_.count(std::string(key))) return;
    userProperties_[std::string(key)] = std::string(value.substr(0, kMaxUserPropertyValue));
}

void MeasurementUploader::Pump() {
    // A flush ends once the queue has run empty; until then each Pump may send the next batch
    // without waiting for its due time.
    if (waiting_.empty()) flushing_ = false;
    if (inFlight_ > 0 || waiting_.empty()) return;
    const auto now = clock_();
    // The wait after a failure holds for a flush too.
    if (now < nextAttempt_) return;
    if (!flushing_ && waiting_.size() < options_.batchSize && now < dueAt_) return;
    Send();
}

void MeasurementUploader::SetFocus(bool hasFocus) {
    // A repeated call with true would otherwise restart the running stretch and lose the time
    // since it began.
    if (hasFocus == focused_) return;
    const auto now = clock_();
    if (hasFocus) {
        engagedSince_ = now;
    } else {
        engaged_ += now - engagedSince_;
    }
    focused_ = hasFocus;
    // Sends without waiting for a full batch, as the player may not come back.
    if (!hasFocus) SendWaiting();
}

void MeasurementUploader::SendWaiting() {
    flushing_ = !waiting_.empty();
    Pump();
}

// The caller must keep `count` within waiting_. Consent and user properties are taken as they
// stand at sending, so they also apply to events recorded earlier. A consent question without an
// answer counts as denied.
std::string MeasurementUploader::BatchBody(size_t count) const {
    ordered_json events = ordered_json::array();
    for (size_t i = 0; i < count; ++i) events.push_back(EventJson(*waiting_[i]));
    const std::optional<bool> consent = options_.consent ? options_.consent() : std::nullopt;
    const char* answer = consent.value_or(false) ? "GRANTED" : "DENIED";
    ordered_json body = {{"client_id", clientId_},
                         {"consent", {{"ad_user_data", answer}, {"ad_personalization", answer}}},
                         {"events", std::move(events)}};
    if (!userProperties_.empty()) {
        ordered_json properties = ordered_json::object();
        for (const auto& [key, value] : userProperties_) properties[key] = {{"value", value}};
        body["user_properties"] = std::move(properties);
    }
    return body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void MeasurementUploader::Send() {
    const size_t count = std::min(options_.batchSize, waiting_.size());
    engine::HttpRequest request;
    request.method = "POST";
    // The endpoint may already carry a query, in which case the parameters are added to it.
    const char* joint = stream_.endpoint.find('?') == std::string::npos ? "?" : "&";
    request.url = stream_.endpoint + joint + "measurement_id=" + engine::Url::Encode(stream_.measurementId) +
                  "&api_secret=" + engine::Url::Encode(stream_.apiSecret);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = BatchBody(count);
    // Set before the call, because an answer delivered from within it resets this to 0, and a
    // later assignment would block Pump for good.
    inFlight_ = count;
    std::weak_ptr<char> alive = alive_;
    http_.Send(std::move(request), [this, alive, count](engine::HttpResponse response) {
        if (!alive.expired()) OnAnswer(response, count);
    });
}

void MeasurementUploader::OnAnswer(const engine::HttpResponse& response, size_t count) {
    // The events sent are still the first `count` in waiting_: new ones join at the back, and
    // KeepWithinLimit spares those in flight.
    inFlight_ = 0;
    if (response.ok()) {
        failures_ = 0;
        Drop(count);
        return;
    }
    if (IsRetryable(response)) return Retry(response);
    Logger::e("Analytics upload refused (" + Describe(response) + "): " + std::to_string(count) +
              " events dropped; they stay in the event log");
    // A refused batch has to go as well, or it would stay at the front and hold up all events
    // behind it.
    Drop(count);
}

void MeasurementUploader::Retry(const engine::HttpResponse& response) {
    const auto now = clock_();
    flushing_ = false;
    ++failures_;
    // Doubles with each failure in a row: a first retry of 5 s gives 5, 10, 20 and so on. Capping
    // the shift at 16 keeps the factor from overflowing during a long outage.
    auto delay = options_.firstRetry * (int64_t(1) << std::min(failures_ - 1, 16));
    delay = std::min<std::chrono::milliseconds>(delay, options_.longestRetry);
    if (const std::string* retryAfter = response.Header("retry-after")) {
        // Retry-After can name a date, so it is compared with the wall clock; only the difference
        // goes into nextAttempt_, which follows the steady clock.
        const auto wallNow = system_clock::now();
        if (auto until = engine::RetryAfterTime(*retryAfter, wallNow)) {
            auto asked = std::chrono::duration_cast<std::chrono::milliseconds>(*until - wallNow);
            // The service can lengthen the wait, up to an hour, but not shorten it: with a delay
            // of 20 s, a request for 120 s gives 120 and one for 5 s gives 20.
            delay = std::clamp(asked, delay, std::chrono::milliseconds(std::chrono::hours(1)));
        }
    }
    nextAttempt_ = now + delay;
    Logger::w("Analytics upload failed (" + Describe(response) + "); trying again in " + std::to_string(delay.count()) +
              " ms");
}

void MeasurementUploader::Drop(size_t count) {
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(std::min(count, waiting_.size())));
    // With a batch size of 10, 15 events left are due at once, while 5 left wait for a new delay.
    if (!waiting_.empty())
        dueAt_ =
            clock_() + (waiting_.size() >= options_.batchSize ? std::chrono::milliseconds(0) : options_.batchDelay);
    // Without this the delivered events would be loaded and sent again at the next launch.
    Rewrite();
}

void MeasurementUploader::KeepWithinLimit() {
    if (waiting_.size() <= options_.maxWaiting) return;
    // Make room for a tenth at once, so a long time offline does not rewrite the queue per event.
    const size_t excess = waiting_.size() - options_.maxWaiting + options_.maxWaiting / 10;
    // The events in flight sit at the front and must stay, since OnAnswer removes that many from
    // there. With a limit of 1000 and 1001 waiting, the excess is 1 + 100, and the 101 oldest
    // events after those in flight go.
    const size_t first = std::min(inFlight_, waiting_.size());
    const size_t removable = std::min(excess, waiting_.size() - first);
    waiting_.erase(waiting_.begin() + std::ptrdiff_t(first), waiting_.begin() + std::ptrdiff_t(first + removable));
    if (!warnedFull_) {
        warnedFull_ = true;
        Logger::w("Analytics upload: more than " + std::to_string(options_.maxWaiting) +
                  " events waiting; the oldest are dropped (they stay in the event log)");
    }
    Rewrite();
}

void MeasurementUploader::Rewrite() {
    if (!worker_) return;
    // Copies only the pointers here; the worker builds the text. Appends posted later go into the
    // new file.
    std::vector<std::shared_ptr<const Event>> snapshot(waiting_.begin(), waiting_.end());
    worker_->Post([file = queueFile_, worker = worker_, snapshot = std::move(snapshot)] {
        std::string text;
        for (const auto& event : snapshot) text += EventLine(*event);
        file->Replace(text, worker);
    });
}

void MeasurementUploader::Load() {
    engine::SmallFile::ReadResult read = engine::SmallFile::Read(queueFile_->path, kMaxQueueFileBytes);
    if (!read.text) {
        // A missing file is normal, as on a first launch, and is not logged.
        if (!read.missing) Logger::e("Analytics upload queue ignored: " + read.error);
        return;
    }
    const int64_t oldest = NowMicros() - std::chrono::duration_cast<std::chrono::microseconds>(kOldestEvent).count();
    size_t skipped = 0;
    std::istringstream lines(*read.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        auto event = EventFromLine(line);
        if (!event || event->timestampMicros < oldest) {
            ++skipped;
            continue;
        }
        waiting_.push_back(std::move(event));
    }
    if (skipped > 0)
        Logger::w("Analytics upload queue: " + std::to_string(skipped) + " lines skipped (unreadable or too old)");
    if (!waiting_.empty()) {
        Logger::d("Analytics upload: " + std::to_string(waiting_.size()) + " events from an earlier run to send");
        // Events from an earlier run have waited long enough, so the first Pump may send them.
        dueAt_ = clock_();
    }
    KeepWithinLimit();
    // Clears the skipped lines out of the file, so they are not read and reported again at each
    // launch.
    if (skipped > 0) Rewrite();
}

}  // namespace Quarn
