// FileSharer is the desktop's and the headless run's Sharer: it writes the picture into the
// player's pictures folder under a name no other file has, and passes the text on to a
// clipboard when it was given one (a window's; a headless run has none and only logs it).
//
// The folder is $XDG_PICTURES_DIR when that names an absolute path, else ~/Pictures; the
// environment is outside input, so anything else is refused with an error logged and the
// fallback used. A missing folder is created.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Sharer.h"

namespace engine {

// The pictures folder from the two environment values (either may be null): the first when
// it is a usable absolute path, else `home`/Pictures; none when neither is usable. `note`
// says why the first was passed over, when it was set and refused.
std::optional<std::filesystem::path> PicturesFolder(const char* xdgPicturesDir, const char* home, std::string& note);

class FileSharer final : public Sharer {
public:
    using CopyText = std::function<bool(const std::string& text, std::string& error)>;
    static constexpr int kMaxNameTries = 1000;

    // `folder` none: every share fails with a clear error. `copyText` may be empty.
    FileSharer(std::optional<std::filesystem::path> folder, CopyText copyText);
    // The folder from this process's environment.
    static std::optional<std::filesystem::path> FolderFromEnvironment();

    ShareOutcome Share(const ShareItem& item) override;

private:
    std::optional<std::filesystem::path> folder_;
    CopyText copyText_;
};

}  // namespace engine
