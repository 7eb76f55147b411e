#include "engine/io/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine::SmallFile {

namespace fs = std::filesystem;

namespace {

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

std::string Failure(const char* what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

// A folder's entry for a renamed file is durable only once the folder itself is synced.
std::string SyncFolder(const fs::path& path) {
#ifdef __EMSCRIPTEN__
    // The page's file system lives in memory; its copy to IndexedDB is the durable step.
    (void)path;
    return {};
#else
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return Failure("cannot sync the folder", folder, errno);
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != ENOTSUP) return Failure("cannot sync", folder, errno);
    return {};
#endif
}

ReadResult ReadFrom(const fs::path& path, size_t maxBytes, bool refuseLarger) {
    ReadResult result;
    Descriptor file(OpenRegularForReading(path, result));
    if (file.fd < 0) return result;
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Failure("cannot read", path, errno);
            return result;
        }
        if (n == 0) break;
        if (text.size() + size_t(n) > maxBytes) {
            if (!refuseLarger) {
                text.append(buffer, maxBytes - text.size());
                break;
            }
            result.error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            result.tooLarge = true;
            return result;
        }
        text.append(buffer, size_t(n));
    }
    result.text = std::move(text);
    return result;
}

}  // namespace

int OpenRegularForReading(const fs::path& path, ReadResult& result) {
    // O_NONBLOCK: opening a FIFO nobody writes to would otherwise wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT || errno == ENOTDIR;  // nothing by that name
        if (!result.missing) result.error = Failure("cannot read", path, errno);
        return -1;
    }
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        result.error =
            statted ? "cannot read " + path.string() + ": not a regular file" : Failure("cannot read", path, error);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ReadResult Read(const fs::path& path, size_t maxBytes) { return ReadFrom(path, maxBytes, true); }

ReadResult ReadHead(const fs::path& path, size_t maxBytes) { return ReadFrom(path, maxBytes, false); }

std::string WriteAtomically(const fs::path& path, std::string_view text) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The player's own data (and a service token or two): readable by the player only.
        Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.fd < 0) return Failure("cannot write", temporary, errno);
        // Synced before the rename: the name must never point at data still only in memory.
        if (!WriteAll(file.fd, text) || ::fsync(file.fd) != 0) {
            const int error = errno;
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return Failure("cannot write", temporary, error);
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failure("cannot write", path, error);
    }
    return SyncFolder(path);
}

}  // namespace engine::SmallFile
