// CrashLog is the engine's own crash-report record, kept in the data directory beside the
// preferences so that a player's report can be read after a crash:
//   crash.log        every crash-report line, one per line, prefixed with its UTC time; flushed
//                    line by line; past maxBytes it becomes crash.log.1 (replacing the older one)
//                    and a new crash.log starts, so the two stay near 2 MB together;
//   crash_keys.json  this run's custom keys and user identifier, {"keys": {...}, "user_id": "..."},
//                    rewritten whole (through a temporary file) on every change.
// Failing to write is reported once in the engine log and otherwise ignored: the record must
// never disturb the game. The app owns it and lends it to the game's logging. Main thread only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class CrashLog {
public:
    static constexpr size_t kDefaultMaxBytes = 1 << 20;

    // Creates the directory when missing; keys start empty for every run.
    explicit CrashLog(std::filesystem::path directory, size_t maxBytes = kDefaultMaxBytes);
    ~CrashLog();
    CrashLog(const CrashLog&) = delete;
    CrashLog& operator=(const CrashLog&) = delete;

    void Append(std::string_view line);
    void SetKey(std::string_view key, std::string_view value);
    void SetUserId(std::string_view identifier);

    const std::filesystem::path& logFile() const { return logPath_; }
    const std::filesystem::path& rotatedLogFile() const { return rotatedPath_; }
    const std::filesystem::path& keysFile() const { return keysPath_; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool OpenLog();
    void Rotate();
    void WriteKeys();
    void ReportFailure(const std::filesystem::path& path, std::string_view reason);

    std::filesystem::path logPath_, rotatedPath_, keysPath_;
    size_t maxBytes_;
    size_t logSize_ = 0;
    std::unique_ptr<std::FILE, FileCloser> log_;
    std::map<std::string, std::string, std::less<>> keys_;
    std::string userId_;
    bool reportedFailure_ = false;
};

}  // namespace engine
