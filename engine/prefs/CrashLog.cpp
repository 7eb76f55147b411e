#include "engine/prefs/CrashLog.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/UtcTime.h"
#include "engine/io/SmallFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path Created(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    return directory;
}

}  // namespace

CrashLog::CrashLog(std::filesystem::path directory, size_t maxBytes)
    : log_(Created(directory) / "crash.log", maxBytes), keysPath_(directory / "crash_keys.json") {}

CrashLog::~CrashLog() = default;

void CrashLog::Append(std::string_view line) {
    std::string text = UtcTimeText(std::chrono::system_clock::now(), true);
    text += ' ';
    text += line;
    text += '\n';
    if (std::string error = log_.Append(text); !error.empty()) ReportFailure(error);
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

void CrashLog::WriteKeys() {
    nlohmann::json document = {{"keys", keys_}, {"user_id", userId_}};
    // Replace, not throw, on text that is not UTF-8: nothing here may fail the caller.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::string error = SmallFile::WriteAtomically(keysPath_, text); !error.empty()) ReportFailure(error);
}

void CrashLog::ReportFailure(const std::string& error) {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    Log::Warning("Crash log: " + error);
}

}  // namespace engine
