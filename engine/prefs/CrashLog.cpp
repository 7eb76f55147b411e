/*
 * Keeps a rotating log of lines and a JSON file of keys plus a user id. Each change becomes a job
 * for Write, which runs it at once or, given a BackgroundWorker, posts it there. Jobs carry their
 * own copies of the text and share only Output, not the CrashLog itself. A job answers with an
 * error text, empty on success, and the first fault to be reported becomes the one warning logged.
 */
#include "engine/prefs/CrashLog.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/UtcTime.h"
#include "engine/io/BackgroundWorker.h"
#include "engine/io/SmallFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs while the log's path is being built, so creating the directory is tried before RotatingFile
// gets the path; an error is not reported here.
fs::path Created(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    return directory;
}

}  // namespace

struct CrashLog::Output {
    explicit Output(RotatingFile file) : log(std::move(file)) {}
    RotatingFile log;
    // The first fault a writer's job met, for the main thread to report.
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::string failure;
};

CrashLog::CrashLog(std::filesystem::path directory, size_t maxBytes, BackgroundWorker* writer)
    : out_(std::make_shared<Output>(RotatingFile(Created(directory) / "crash.log", maxBytes))),
      writer_(writer),
      keysPath_(directory / "crash_keys.json") {}

CrashLog::~CrashLog() = default;

const std::filesystem::path& CrashLog::logFile() const { return out_->log.path(); }

const std::filesystem::path& CrashLog::rotatedLogFile() const { return out_->log.rotatedPath(); }

template <class Work>
void CrashLog::Write(Work work) {
    if (!writer_) {
        if (std::string error = work(*out_); !error.empty()) ReportFailure(error);
        return;
    }
    // A fault from an earlier posted job surfaces here, on the caller's thread, at the next write.
    if (out_->failed.load(std::memory_order_acquire)) {
        std::lock_guard lock(out_->mutex);
        ReportFailure(out_->failure);
    }
    // The job holds its own share of Output, so that stays alive even if the CrashLog goes first.
    writer_->Post([out = out_, work = std::move(work)]() mutable {
        std::string error = work(*out);
        if (error.empty() || out->failed.load(std::memory_order_relaxed)) return;
        std::lock_guard lock(out->mutex);
        out->failure = std::move(error);
        // Set after the text is in place, so a reader that sees the flag also finds the text.
        out->failed.store(true, std::memory_order_release);
    });
}

void CrashLog::Append(std::string_view line) {
    // Only the moment is taken here; the writer (or this call, without one) writes it out.
    Write([time = std::chrono::system_clock::now(), line = std::string(line)](Output& out) {
        std::string text = UtcTimeText(time, true);
        text += ' ';
        text += line;
        text += '\n';
        return out.log.Append(text);
    });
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

// The whole document is written on each change. It is turned into text on the calling thread, so a
// posted job does not read keys_ or userId_ while they change.
void CrashLog::WriteKeys() {
    nlohmann::json document = {{"keys", keys_}, {"user_id", userId_}};
    // Replace, not throw, on text that is not UTF-8: nothing here may fail the caller.
    std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    Write([path = keysPath_, text = std::move(text)](Output&) { return SmallFile::WriteAtomically(path, text); });
}

void CrashLog::ReportFailure(const std::string& error) {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    Log::Warning("Crash log: " + error);
}

}  // namespace engine
