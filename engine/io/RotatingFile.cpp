#include "engine/io/RotatingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

RotatingFile::RotatingFile(std::filesystem::path path, size_t maxBytes)
    : path_(std::move(path)), rotatedPath_(path_.string() + ".1"), maxBytes_(maxBytes) {}

std::string RotatingFile::Open() {
    // Read as well as appended: the last byte tells whether the last line was finished.
    file_.reset(std::fopen(path_.c_str(), "a+b"));
    if (!file_) return "cannot write " + path_.string() + ": " + std::strerror(errno);
    struct stat info {};
    if (::fstat(::fileno(file_.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        file_.reset();
        return "cannot write " + path_.string() + ": not a regular file";
    }
    size_ = size_t(info.st_size);
    checkEnd_ = true;
    return {};
}

std::string RotatingFile::FinishTornLine() {
    checkEnd_ = false;
    struct stat info {};
    if (::fstat(::fileno(file_.get()), &info) != 0 || info.st_size <= 0) return {};
    char last = '\n';
    if (::pread(::fileno(file_.get()), &last, 1, info.st_size - 1) != 1 || last == '\n') return {};
    // A line cut short (a crash, a full disk) is ended, so it does not swallow the next one.
    if (std::fputc('\n', file_.get()) == EOF || std::fflush(file_.get()) != 0) {
        checkEnd_ = true;
        return "cannot write " + path_.string() + ": " + std::strerror(errno);
    }
    ++size_;
    return {};
}

std::string RotatingFile::Rotate() {
    file_.reset();
    std::error_code ec;
    fs::rename(path_, rotatedPath_, ec);
    std::string error = ec ? "cannot write " + rotatedPath_.string() + ": " + ec.message() : std::string();
    // When the rename failed the old lines are dropped instead: the file must not grow unbounded.
    file_.reset(std::fopen(path_.c_str(), ec ? "w+b" : "a+b"));
    size_ = 0;
    checkEnd_ = false;
    if (!file_ && error.empty()) error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return error;
}

std::string RotatingFile::Append(std::string_view text) {
    std::string error;
    if (!file_) {
        error = Open();
        if (!file_) return error;
    }
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        error = Rotate();
        if (!file_) return error;
    }
    if (checkEnd_) {
        if (std::string torn = FinishTornLine(); !torn.empty()) return torn;
    }
    const bool ok =
        std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() && std::fflush(file_.get()) == 0;
    size_ += text.size();
    if (!ok) {
        // Part of the text may have reached the file.
        checkEnd_ = true;
        std::clearerr(file_.get());
        if (error.empty()) error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    }
    return error;
}

}  // namespace engine
