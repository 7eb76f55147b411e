// Logger is the game's static logging facade. d, w and e write a message to the engine log at
// information, warning and error level and then mirror it into the crash-report log
// (CrashlyticsLog). There is no level switch: every line always reaches both.
//
// Messages are usually assembled from a list of values, each item followed by one space:
//   Logger::d({"Log queued events! Count: ", 3});   // "Log queued events! Count:  3 "
// Items may be texts, integers, floats and bools (rendered True / False); a null text renders
// as nothing. Number lists render as "Spawn: 1 - 4 - 7".
//
// The crash-report half has two receivers, both borrowed, installed by the app (or a test) and
// removed before they die: an outside ICrashReportService (none by default, so not available) and
// the engine's CrashLog file. Lines go to both whenever installed; keys and the user identifier
// go to the service only while it is available and to the CrashLog always; an exception is sent
// to an available service and written to the CrashLog as a line. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {
class CrashLog;
}

namespace Quarn {

class ICrashReportService;

class Logger {
public:
    // One value of a list message. Borrows its text: build items inside the call expression.
    class Item {
    public:
        Item(const char* text) : value_(std::string_view(text ? text : "")) {}
        Item(std::string_view text) : value_(text) {}
        Item(const std::string& text) : value_(std::string_view(text)) {}
        Item(std::nullptr_t) : value_(std::string_view()) {}
        Item(bool value) : value_(value) {}
        Item(char value) : value_(value) {}
        template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) Item(T value) {
            if constexpr (std::is_signed_v<T>)
                value_ = int64_t(value);
            else
                value_ = uint64_t(value);
        }
        Item(float value) : value_(value) {}
        Item(double value) : value_(value) {}

        void AppendTo(std::string& out) const;

    private:
        std::variant<std::string_view, bool, char, int64_t, uint64_t, float, double> value_;
    };

    Logger() = delete;

    static void d(std::string_view message);
    static void w(std::string_view message);
    static void e(std::string_view message);
    static void d(std::initializer_list<Item> data);
    static void w(std::initializer_list<Item> data);
    static void e(std::initializer_list<Item> data);
    // Date-times are not logged.
    static void d(std::chrono::system_clock::time_point date);
    static void d(std::string_view title, const std::vector<int32_t>& listInt);
    static void d(std::string_view title, std::span<const int32_t> arrayInt);

    // isError does not change what is recorded.
    static void CrashlyticsLog(std::string_view message, bool isError);
    static void CrashlyticsSetKey(std::string_view key, std::string_view value);
    static void CrashlyticsSetUserId(std::string_view identifier);
    static void CrashlyticsException(const std::exception& exception);

    static void SetCrashReportService(ICrashReportService* service);
    static ICrashReportService* GetCrashReportService();
    static void SetCrashLog(engine::CrashLog* crashLog);
    static engine::CrashLog* GetCrashLog();
};

}  // namespace Quarn
