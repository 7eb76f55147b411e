/*
 * Reads a whole file into memory in fixed steps, and replaces a file by renaming a finished
 * sibling over it. I/O failures come back as text rather than exceptions, and Read sets its text
 * only after reaching the end without an error.
 */
#include "engine/io/SmallFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace engine::SmallFile {

namespace fs = std::filesystem;

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

ReadResult Read(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.missing = errno == ENOENT;
        if (!result.missing) result.error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    std::string text;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Counts bytes actually read, so a file that grows meanwhile is still caught. Exactly
        // maxBytes passes; one byte more fails and the partial text is dropped.
        if (text.size() + n > maxBytes) {
            result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
        text.append(buffer, n);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    if (std::ferror(file.get())) {
        result.error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return result;
    }
    result.text = std::move(text);
    return result;
}

std::string WriteAtomically(const std::filesystem::path& path, std::string_view text) {
    // Placed beside the target, as a rename cannot cross file systems.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The player's own data (and a service token or two): readable by the player only.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        File file(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
        // fdopen owns the descriptor only when it succeeds, so after a failure it is closed here.
        if (fd >= 0 && !file) ::close(fd);
        if (!file) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
        const bool ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                        std::fflush(file.get()) == 0;
        if (!ok) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) return "cannot write " + path.string() + ": " + ec.message();
    return {};
}

}  // namespace engine::SmallFile
