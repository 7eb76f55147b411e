// CrashLog is the engine's own crash-report record, kept in the data directory beside the
// preferences so that a player's report can be read after a crash:
//   crash.log        every crash-report line, one per line, prefixed with its UTC time; flushed
//                    line by line; past maxBytes it becomes crash.log.1 (replacing the older one)
//                    and a new crash.log starts, so the two stay near 2 MB together;
//   crash_keys.json  this run's custom keys and user identifier, {"keys": {...}, "user_id": "..."},
//                    rewritten whole (through a temporary file) on every change.
// Failing to write is reported once in the engine log and otherwise ignored: the record must
// never disturb the game. Given a background writer, the file work happens there and the
// caller only stamps the line and hands it over (the app's choice: a log line then costs the
// frame no disk access); without one, every line is written at once. The app owns it and
// lends it to the game's logging. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/RotatingFile.h"

namespace engine {

class BackgroundWorker;

class CrashLog {
public:
    static constexpr size_t kDefaultMaxBytes = 1 << 20;

    // Creates the directory when missing; keys start empty for every run. `writer`, when given,
    // must outlive the log.
    explicit CrashLog(std::filesystem::path directory, size_t maxBytes = kDefaultMaxBytes,
                      BackgroundWorker* writer = nullptr);
    ~CrashLog();
    CrashLog(const CrashLog&) = delete;
    CrashLog& operator=(const CrashLog&) = delete;

    void Append(std::string_view line);
    void SetKey(std::string_view key, std::string_view value);
    void SetUserId(std::string_view identifier);

    const std::filesystem::path& logFile() const;
    const std::filesystem::path& rotatedLogFile() const;
    const std::filesystem::path& keysFile() const { return keysPath_; }

private:
    // The files' side, shared with the writer's jobs.
    struct Output;

    // Runs `work` (Output& -> why it failed, or "") on the files: on the writer when there is
    // one, else at once.
    template <class Work>
    void Write(Work work);
    void WriteKeys();
    void ReportFailure(const std::string& error);

    std::shared_ptr<Output> out_;
    BackgroundWorker* writer_;
    std::filesystem::path keysPath_;
    std::map<std::string, std::string, std::less<>> keys_;
    std::string userId_;
    bool reportedFailure_ = false;
};

}  // namespace engine
