// Disk faults a test can put the store (or a child quarn) in, working for root too:
//   - a full disk: files of this process cannot grow past a size (RLIMIT_FSIZE, with the signal
//     that limit raises ignored, so writes fail the way they do on a full disk: short, then not
//     at all);
//   - an unwritable folder: chmod is enough for a normal user, but root writes through it, so
//     for root the thread also gives up the capabilities that override file permissions (they
//     stay permitted and come back when the scope ends).
// Ignored signals and resource limits survive exec, so a child can be started in either state.
#pragma once

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace testing_support {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

// For a child about to exec: the limit and the ignored signal stay in force.
inline void LimitFileSizeForGood(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

constexpr uint32_t kPermissionOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Raises or lowers the permission overrides in this thread's effective set; false when the
// kernel refused.
inline bool SetPermissionOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    if (on)
        data[0].effective |= data[0].permitted & kPermissionOverrides;
    else
        data[0].effective &= ~kPermissionOverrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// For a child about to exec: root gets full capabilities back at exec unless they leave the
// bounding set too. False when the kernel refused.
inline bool DropPermissionOverridesForGood() {
    if (::geteuid() != 0) return true;
    return ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0 && SetPermissionOverrides(false);
}

// Root's permission overrides off for this thread until the scope ends; nothing for other users.
class ScopedPermissionsApply {
public:
    ScopedPermissionsApply() {
        if (::geteuid() == 0) dropped_ = SetPermissionOverrides(false);
    }
    ~ScopedPermissionsApply() {
        if (dropped_) SetPermissionOverrides(true);
    }
    ScopedPermissionsApply(const ScopedPermissionsApply&) = delete;
    ScopedPermissionsApply& operator=(const ScopedPermissionsApply&) = delete;

private:
    bool dropped_ = false;
};

// Whether a new file can be made in the folder (by this thread, as it is now).
inline bool CanCreateFileIn(const std::filesystem::path& dir) {
    const std::filesystem::path probe = dir / ".write-probe";
    const bool created = bool(std::ofstream(probe));
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return created;
}

// Makes a folder read-only for this thread until the scope ends; `works()` tells whether the
// system let it happen (a test skips otherwise).
class ScopedUnwritableDir {
public:
    explicit ScopedUnwritableDir(std::filesystem::path dir) : dir_(std::move(dir)) {
        SetWritable(false);
        permissions_.emplace();
        works_ = !CanCreateFileIn(dir_);
    }
    ~ScopedUnwritableDir() {
        permissions_.reset();
        SetWritable(true);
    }
    ScopedUnwritableDir(const ScopedUnwritableDir&) = delete;
    ScopedUnwritableDir& operator=(const ScopedUnwritableDir&) = delete;
    bool works() const { return works_; }

private:
    void SetWritable(bool writable) {
        std::error_code ec;
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_write,
            writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove, ec);
    }

    std::filesystem::path dir_;
    std::optional<ScopedPermissionsApply> permissions_;
    bool works_ = false;
};

}  // namespace testing_support
