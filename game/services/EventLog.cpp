/*
 * Turns each reported record into one line of JSON and appends it to a rotating file. Record
 * stamps the time and copies what it needs on the calling thread, then posts a job; formatting and
 * writing happen when the worker runs it. The file and the flag for a reported fault are shared by
 * the jobs, which keep them alive on their own.
 */
#include "game/services/EventLog.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/core/UtcTime.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/io/RotatingFile.h"

namespace Quarn {

namespace {

using nlohmann::ordered_json;
using std::chrono::system_clock;

std::string Line(system_clock::time_point time, const char* channel, const std::string& name,
                 const AnalyticsParameters& parameters) {
    ordered_json values = ordered_json::object();
    // A name that occurs twice keeps its first place and takes the last value.
    for (const AnalyticsParameter& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            values[p.name] = *text;
        else
            values[p.name] = std::get<double>(p.value);
    }
    ordered_json line = {
        {"time", engine::UtcTimeText(time, true)}, {"channel", channel}, {"name", name}, {"parameters", values}};
    // No indent keeps the record on one line, as dump escapes line breaks within text. Invalid
    // UTF-8 is replaced, where the default handler would throw.
    return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

struct EventLog::Output {
    engine::RotatingFile file;
    bool reported = false;
};

EventLog::EventLog(engine::BackgroundWorker& worker, std::filesystem::path file, size_t maxBytes)
    : worker_(worker), file_(std::move(file)), out_(std::make_shared<Output>(Output{{file_, maxBytes}})) {}

EventLog::~EventLog() = default;

void EventLog::Record(const char* channel, std::string_view name, AnalyticsParameters parameters) {
    // The job owns a share of the output and copies of the name and parameters, so it may run
    // after this object is gone. The channel is kept as a bare pointer and must outlive the job,
    // as the class's constants do.
    worker_.Post([out = out_, worker = &worker_, time = system_clock::now(), channel, name = std::string(name),
                  parameters = std::move(parameters)] {
        std::string error = out->file.Append(Line(time, channel, name, parameters));
        // Only the first failed write is reported, but later records still try to append.
        if (error.empty() || out->reported) return;
        out->reported = true;
        worker->ReportError("Event log: " + error);
    });
}

void EventLog::Record(const char* channel, std::string_view name, const AttributionValues& values) {
    AnalyticsParameters parameters;
    parameters.reserve(values.size());
    for (const auto& [key, value] : values) parameters.push_back({key, value});
    Record(channel, name, std::move(parameters));
}

}  // namespace Quarn
