/*
 * Appends text through a stdio handle that is opened by the first Append and then kept. The length
 * is tracked in size_, so the limit check needs no file system call, and rotation happens before
 * the write that would cross the limit. A failed rename is reported, yet the text is still written
 * if the file could be reopened.
 */
#include "engine/io/RotatingFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

RotatingFile::RotatingFile(std::filesystem::path path, size_t maxBytes)
    : path_(std::move(path)), rotatedPath_(path_.string() + ".1"), maxBytes_(maxBytes) {}

std::string RotatingFile::Open() {
    file_.reset(std::fopen(path_.c_str(), "ab"));
    if (!file_) return "cannot write " + path_.string() + ": " + std::strerror(errno);
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    size_ = ec ? 0 : size_t(size);
    return {};
}

std::string RotatingFile::Rotate() {
    file_.reset();
    std::error_code ec;
    fs::rename(path_, rotatedPath_, ec);
    std::string error = ec ? "cannot write " + rotatedPath_.string() + ": " + ec.message() : std::string();
    // When the rename failed the old lines are dropped instead: the file must not grow unbounded.
    file_.reset(std::fopen(path_.c_str(), ec ? "wb" : "ab"));
    size_ = 0;
    if (!file_ && error.empty()) error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return error;
}

std::string RotatingFile::Append(std::string_view text) {
    std::string error;
    if (!file_) {
        error = Open();
        if (!file_) return error;
    }
    // An empty file takes text of any length, as rotating it would gain nothing. With a limit of
    // 100 and 90 bytes written, 10 more fit and 11 rotate first.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        error = Rotate();
        if (!file_) return error;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
                    std::fflush(file_.get()) == 0;
    size_ += text.size();
    if (!ok && error.empty()) error = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return error;
}

}  // namespace engine
