// RotatingFile is an append-only text file that never grows past a size: the text that would
// take it past `maxBytes` first turns the file into "<name>.1" (replacing the older one) and
// starts a new one, so the two files together stay near twice the limit. Every append is
// flushed, and a last line left unfinished (a crash, a full disk) is ended before the next.
// Not thread-safe: one owner, on one thread (the crash log on the main thread, the event log on
// its writer's).
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
public:
    RotatingFile(std::filesystem::path path, size_t maxBytes);

    // Appends `text` (whole lines); returns why it could not, or the empty text.
    std::string Append(std::string_view text);

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& rotatedPath() const { return rotatedPath_; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string Open();
    std::string Rotate();
    // Ends the file's last line when it was left unfinished.
    std::string FinishTornLine();

    std::filesystem::path path_, rotatedPath_;
    size_t maxBytes_;
    size_t size_ = 0;
    // Whether the file's end must be looked at before the next line: after an open or a failure.
    bool checkEnd_ = false;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace engine
