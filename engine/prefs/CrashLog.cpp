#include "engine/prefs/CrashLog.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// "2024-05-01T13:45:07.250Z "
std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ ", int(millis));
    return text;
}

}  // namespace

CrashLog::CrashLog(std::filesystem::path directory, size_t maxBytes)
    : logPath_(directory / "crash.log"),
      rotatedPath_(directory / "crash.log.1"),
      keysPath_(directory / "crash_keys.json"),
      maxBytes_(maxBytes) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    OpenLog();
}

CrashLog::~CrashLog() = default;

void CrashLog::Append(std::string_view line) {
    if (!log_ && !OpenLog()) return;
    const std::string stamp = UtcStamp();
    const size_t bytes = stamp.size() + line.size() + 1;
    if (logSize_ > 0 && logSize_ + bytes > maxBytes_) {
        Rotate();
        if (!log_) return;
    }
    std::FILE* file = log_.get();
    const bool ok = std::fwrite(stamp.data(), 1, stamp.size(), file) == stamp.size() &&
                    std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                    std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (!ok) ReportFailure(logPath_, std::strerror(errno));
    logSize_ += bytes;
}

void CrashLog::SetKey(std::string_view key, std::string_view value) {
    auto it = keys_.find(key);
    if (it == keys_.end()) it = keys_.emplace(std::string(key), std::string()).first;
    it->second = value;
    WriteKeys();
}

void CrashLog::SetUserId(std::string_view identifier) {
    userId_ = identifier;
    WriteKeys();
}

bool CrashLog::OpenLog() {
    log_.reset(std::fopen(logPath_.c_str(), "ab"));
    if (!log_) {
        ReportFailure(logPath_, std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(logPath_, ec);
    logSize_ = ec ? 0 : size_t(size);
    return true;
}

void CrashLog::Rotate() {
    log_.reset();
    std::error_code ec;
    fs::rename(logPath_, rotatedPath_, ec);
    if (ec) ReportFailure(rotatedPath_, ec.message());
    // When the rename failed the old lines are dropped instead: the file must not grow unbounded.
    log_.reset(std::fopen(logPath_.c_str(), ec ? "wb" : "ab"));
    logSize_ = 0;
    if (!log_) ReportFailure(logPath_, std::strerror(errno));
}

void CrashLog::WriteKeys() {
    nlohmann::json document = {{"keys", keys_}, {"user_id", userId_}};
    // Replace, not throw, on text that is not UTF-8: nothing here may fail the caller.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    fs::path temporary = keysPath_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            ReportFailure(temporary, std::strerror(errno));
            return;
        }
    }
    std::error_code ec;
    fs::rename(temporary, keysPath_, ec);
    if (ec) ReportFailure(keysPath_, ec.message());
}

void CrashLog::ReportFailure(const std::filesystem::path& path, std::string_view reason) {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    Log::Warning("Crash log: cannot write " + path.string() + ": " + std::string(reason));
}

}  // namespace engine
