/*
 * Renders values to text, sends each finished line to the engine log and then passes it on to two
 * optional receivers. The list and number-list overloads build a string and call the plain-text
 * overload of the same level, which is where both logs are reached. The receivers are raw pointers
 * in one shared state, read again on each call, so installing or removing one takes effect with
 * the next line.
 */
#include "game/foundation/Logger.h"

#include <charconv>
#include <cmath>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/prefs/CrashLog.h"
#include "game/foundation/ICrashReportService.h"

namespace Quarn {
namespace {

struct LoggerState {
    ICrashReportService* service = nullptr;
    engine::CrashLog* crashLog = nullptr;
};

// The state is built on first use, so a call made while other globals are still being initialised
// finds it ready.
LoggerState& State() {
    static LoggerState state;
    return state;
}

// Null both when no service is installed and when the installed one says it is not available. It
// is asked on each call, so a service that becomes available later starts to receive keys and
// exceptions without being installed again.
ICrashReportService* AvailableService() {
    ICrashReportService* service = State().service;
    return service && service->IsAvailable() ? service : nullptr;
}

template <typename T>
void AppendNumber(std::string& out, T value) {
    // The longest 64-bit integer takes 20 characters, so 64 leaves ample room. The text is not
    // null-terminated; result.ptr marks its end.
    char text[64];
    auto result = engine::ToChars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// Shortest text that reads back as the same value, with the exponent written like "1E+20".
template <typename T>
void AppendReal(std::string& out, T value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
    } else {
        // `out` may already hold earlier items, so only the characters from `start` on are
        // changed: "level " followed by 1e+20 becomes "level 1E+20" and keeps its lowercase e's.
        const size_t start = out.size();
        AppendNumber(out, value);
        for (size_t i = start; i < out.size(); ++i) {
            if (out[i] == 'e') out[i] = 'E';
        }
    }
}

std::string ArrayMessage(std::initializer_list<Logger::Item> data) {
    std::string message;
    for (const Logger::Item& item : data) {
        item.AppendTo(message);
        message += ' ';
    }
    return message;
}

// The separator goes before each number but the first, so an empty list leaves just the title, a
// colon and a space.
std::string NumberListMessage(std::string_view title, std::span<const int32_t> numbers) {
    std::string message(title);
    message += ": ";
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) message += " - ";
        AppendNumber(message, numbers[i]);
    }
    return message;
}

}  // namespace

// Each alternative of the variant has its own overload. An int8_t of 65 was widened to int64_t by
// the Item constructor and prints as 65, while the char 'A' prints as the letter.
void Logger::Item::AppendTo(std::string& out) const {
    struct Visitor {
        std::string& out;
        void operator()(std::string_view text) const { out += text; }
        void operator()(bool value) const { out += value ? "True" : "False"; }
        void operator()(char value) const { out += value; }
        void operator()(int64_t value) const { AppendNumber(out, value); }
        void operator()(uint64_t value) const { AppendNumber(out, value); }
        void operator()(float value) const { AppendReal(out, value); }
        void operator()(double value) const { AppendReal(out, value); }
    };
    std::visit(Visitor{out}, value_);
}

void Logger::d(std::string_view message) {
    engine::Log::Info(message);
    CrashlyticsLog(message, false);
}

void Logger::w(std::string_view message) {
    engine::Log::Warning(message);
    CrashlyticsLog(message, false);
}

void Logger::e(std::string_view message) {
    engine::Log::Error(message);
    CrashlyticsLog(message, false);
}

// The temporary string lives until the inner call returns, so the view passed on stays valid
// throughout it.
void Logger::d(std::initializer_list<Item> data) { d(ArrayMessage(data)); }

void Logger::w(std::initializer_list<Item> data) { w(ArrayMessage(data)); }

void Logger::e(std::initializer_list<Item> data) { e(ArrayMessage(data)); }

void Logger::d(std::chrono::system_clock::time_point) {}

void Logger::d(std::string_view title, const std::vector<int32_t>& listInt) { d(NumberListMessage(title, listInt)); }

void Logger::d(std::string_view title, std::span<const int32_t> arrayInt) { d(NumberListMessage(title, arrayInt)); }

// Does not ask IsAvailable, unlike the key, user and exception calls below, so an installed
// service gets lines even while it reports itself unavailable.
void Logger::CrashlyticsLog(std::string_view message, bool /*isError*/) {
    if (engine::CrashLog* crashLog = State().crashLog) crashLog->Append(message);
    if (ICrashReportService* service = State().service) service->Log(message);
}

void Logger::CrashlyticsSetKey(std::string_view key, std::string_view value) {
    if (ICrashReportService* service = AvailableService()) service->SetKey(key, value);
    if (engine::CrashLog* crashLog = State().crashLog) crashLog->SetKey(key, value);
}

void Logger::CrashlyticsSetUserId(std::string_view identifier) {
    if (ICrashReportService* service = AvailableService()) service->SetUserId(identifier);
    if (engine::CrashLog* crashLog = State().crashLog) crashLog->SetUserId(identifier);
}

void Logger::CrashlyticsException(const std::exception& exception) {
    if (ICrashReportService* service = AvailableService()) service->RecordException(exception);
    if (engine::CrashLog* crashLog = State().crashLog) {
        // The CrashLog takes text only, so just what() is kept there, while the service above gets
        // the exception object itself.
        crashLog->Append(std::string("Non-fatal exception: ") + exception.what());
    }
}

void Logger::SetCrashReportService(ICrashReportService* service) { State().service = service; }

ICrashReportService* Logger::GetCrashReportService() { return State().service; }

void Logger::SetCrashLog(engine::CrashLog* crashLog) { State().crashLog = crashLog; }

engine::CrashLog* Logger::GetCrashLog() { return State().crashLog; }

}  // namespace Quarn
