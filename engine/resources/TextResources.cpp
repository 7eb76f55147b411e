/*
 * Finds the folder that shipped text comes from and reads whole files out of it by bare name. Both
 * static lookups try an environment variable, then a folder located from the running binary, then
 * a path compiled in; the QUARN_ macros decide which of the last two exist in a build. Load works
 * only on the folder given to the constructor and answers a refused or absent name with nullopt.
 */
#include "engine/resources/TextResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MessageText.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

#ifdef QUARN_INSTALLED_RESOURCES
// An empty path stands for failure. Callers test it with IsFolder before appending to it, because
// an empty path joined with a relative one would resolve against the working directory.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
#endif

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Says where the resources come from: a run that finds the wrong ones shows why in its log.
std::string Found(const fs::path& folder, std::string_view why) {
    std::string path = folder.lexically_normal().string();
    Log::Info(std::string("Resources from ").append(path).append(" (").append(why).append(")"));
    return path;
}

}  // namespace

std::string TextResources::DefaultFolder() {
    if (const char* env = std::getenv(kFolderVariable); env && *env) {
        if (IsFolder(env)) return Found(env, std::string(kFolderVariable) + " names it");
        Log::Error(std::string(kFolderVariable) + " is not a folder, looking elsewhere: " + ShortForMessage(env));
    }
#ifdef QUARN_INSTALLED_RESOURCES
    // An installed game: the data folder beside the programs' folder.
    if (fs::path dir = ExecutableDir(); IsFolder(dir) && IsFolder(dir / QUARN_INSTALLED_RESOURCES))
        return Found(dir / QUARN_INSTALLED_RESOURCES, "installed beside the binary");
#endif
#ifdef QUARN_SOURCE_RESOURCES
    // A build folder, or the browser's packed files.
    if (IsFolder(QUARN_SOURCE_RESOURCES)) return Found(QUARN_SOURCE_RESOURCES, "the source tree's");
#endif
    // The last resort is relative to the working directory and unchecked; if it does not exist,
    // Load finds nothing there.
    Log::Error("No resources folder found (set " + std::string(kFolderVariable) + " or install the game)");
    return "resources";
}

std::string TextResources::BuiltFolder() {
    if (const char* env = std::getenv(kBuiltFolderVariable); env && *env) {
        if (IsFolder(env)) return fs::path(env).lexically_normal().string();
        Log::Error(std::string(kBuiltFolderVariable) + " is not a folder, looking elsewhere: " + ShortForMessage(env));
    }
#ifdef QUARN_INSTALLED_RESOURCES
    // Tests for locale inside the data folder, so an installation without it falls through to the
    // next choice.
    if (fs::path dir = ExecutableDir(); IsFolder(dir) && IsFolder(dir / QUARN_INSTALLED_RESOURCES / "locale"))
        return (dir / QUARN_INSTALLED_RESOURCES).lexically_normal().string();
#endif
#ifdef QUARN_BUILT_RESOURCES
    return QUARN_BUILT_RESOURCES;
#else
    return DefaultFolder();
#endif
}

std::optional<std::string> TextResources::Load(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("Refused resource name: " + name);
        return std::nullopt;
    }
    // The bare name goes first, so "a.json" matches as given, while "a" tries a, a.json, then
    // a.txt. A candidate that is not a regular file or will not open gives way to the next.
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path path = fs::path(folder_) / (name + ext);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        // An empty file yields an empty string, distinct from nullopt.
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
