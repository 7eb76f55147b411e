/*
 * Saves a picture under a fresh name in a pictures folder, then offers the item's text to a
 * clipboard function. PicturesFolder picks the folder from two environment values, and
 * FolderFromEnvironment logs what was refused. Share goes in steps that can each end it with an
 * error: a folder is known, it exists or can be created, OpenUnique opens a file named by
 * SafeStem, and the bytes are written and closed. Copying the text comes last, and its failure is
 * logged while the share still counts as done.
 */
#include "engine/platform/FileSharer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr size_t kMaxPathBytes = 4096;
constexpr size_t kMaxStemBytes = 64;

// Absolute, not too long, no control characters: a value someone meant as a folder.
bool UsableFolderValue(const char* value, std::string& why) {
    // An unset or empty value leaves `why` untouched, which is how PicturesFolder tells a value
    // not given from one refused.
    if (!value || !*value) return false;
    const std::string text(value);
    if (text.size() > kMaxPathBytes) {
        why = "too long";
        return false;
    }
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) {
            why = "holds a control character";
            return false;
        }
    if (!fs::path(text).is_absolute()) {
        why = "not an absolute path";
        return false;
    }
    return true;
}

// The name's stem kept to letters, digits, dots, dashes and underscores; never empty.
std::string SafeStem(const std::string& fileName) {
    // stem() drops the folders and the last extension: "a/My run.v2.png" gives "My run.v2", which
    // the loop turns into "My-run.v2".
    std::string stem = fs::path(fileName).stem().string();
    std::string out;
    for (char c : stem) {
        // A dot counts as plain only after another character, so the result never starts with one
        // and is not a hidden file: ".run" becomes "-run".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && !out.empty());
        // The loop works on bytes, so a letter that takes two bytes in UTF-8 becomes two dashes,
        // and the cut at kMaxStemBytes cannot split a character.
        out.push_back(plain ? c : '-');
        if (out.size() >= kMaxStemBytes) break;
    }
    return out.empty() ? std::string("share") : out;
}

// Opens a file no other file has the name of ("x.png", "x-2.png", ...): exclusive creation, so
// two shares in the same second never write over each other.
std::FILE* OpenUnique(const fs::path& folder, const std::string& stem, fs::path& chosen) {
    for (int i = 1; i <= FileSharer::kMaxNameTries; ++i) {
        std::string name = stem;
        if (i > 1) name.append("-").append(std::to_string(i));
        name.append(".png");
        chosen = folder / name;
        // The 'x' makes fopen fail when the name exists, so the test and the creation are one
        // step; a separate check would leave a gap in which another process could take the name.
        if (std::FILE* f = std::fopen(chosen.c_str(), "wbx")) return f;
        // A taken name is worth another number, but an error such as a missing permission would
        // most likely repeat on every try. errno is left as it is because Share builds its message
        // from it.
        if (errno != EEXIST) return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

}  // namespace

std::optional<fs::path> PicturesFolder(const char* xdgPicturesDir, const char* home, std::string& note) {
    std::string why;
    if (UsableFolderValue(xdgPicturesDir, why)) return fs::path(xdgPicturesDir);
    if (!why.empty()) note = "XDG_PICTURES_DIR is " + why + "; using ~/Pictures";
    std::string homeWhy;
    if (UsableFolderValue(home, homeWhy)) return fs::path(home) / "Pictures";
    return std::nullopt;
}

FileSharer::FileSharer(std::optional<fs::path> folder, CopyText copyText)
    : folder_(std::move(folder)), copyText_(std::move(copyText)) {}

std::optional<fs::path> FileSharer::FolderFromEnvironment() {
    std::string note;
    auto folder = PicturesFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), note);
    if (!note.empty()) Log::Error(note);
    if (!folder) Log::Error("No pictures folder: neither XDG_PICTURES_DIR nor HOME is an absolute path");
    return folder;
}

ShareOutcome FileSharer::Share(const ShareItem& item) {
    ShareOutcome outcome;
    if (!folder_) {
        outcome.error = "no pictures folder";
        return outcome;
    }
    std::error_code ec;
    // A folder that already exists is no error here, so this can run before every share.
    fs::create_directories(*folder_, ec);
    if (ec) {
        outcome.error = "cannot create " + folder_->string() + ": " + ec.message();
        return outcome;
    }
    fs::path path;
    std::FILE* f = OpenUnique(*folder_, SafeStem(item.fileName), path);
    if (!f) {
        outcome.error = "cannot create a file in " + folder_->string() + ": " +
                        std::error_code(errno, std::generic_category()).message();
        return outcome;
    }
    const bool written = std::fwrite(item.png.data(), 1, item.png.size(), f) == item.png.size();
    // The file is closed even after a short write, to release the handle; buffered bytes may also
    // fail to reach the disk only at this point.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        fs::remove(path, ec);  // no half picture left behind
        outcome.error = "cannot write " + path.string();
        return outcome;
    }
    outcome.ok = true;
    outcome.where = path.string();
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (copyText_) {
        std::string error;
        outcome.textCopied = copyText_(item.text, error);
        if (!outcome.textCopied) Log::Error("Could not copy the share text: " + error);
    }
    return outcome;
}

}  // namespace engine
