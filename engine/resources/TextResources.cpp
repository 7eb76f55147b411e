/*
 * Reads whole text files by bare name from one folder. DefaultFolder() picks a folder from the
 * environment, then beside the executable, then a fixed fallback, while Load() reads from folder_.
 */
#include "engine/resources/TextResources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the empty path makes DefaultFolder() skip the folders near
    // the executable.
    return ec ? fs::path() : exe.parent_path();
}
}  // namespace

std::string TextResources::DefaultFolder() {
    if (const char* env = std::getenv("QUARN_RESOURCES"); env && *env) return env;
    fs::path dir = ExecutableDir();
    if (!dir.empty()) {
        for (fs::path candidate : {dir / "resources", dir / ".." / "share" / "quarn" / "resources"}) {
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
    }
#ifdef QUARN_SOURCE_RESOURCES
    return QUARN_SOURCE_RESOURCES;
#else
    return "resources";
#endif
}

std::optional<std::string> TextResources::Load(const std::string& name) const {
    // A name must be a single path component, so that it stays directly inside the folder; even
    // "a..b" is refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("Refused resource name: " + name);
        return std::nullopt;
    }
    // The exact name wins: "menu" is tried before "menu.json" and "menu.txt". A file that fails to
    // open falls through to the next.
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path path = fs::path(folder_) / (name + ext);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace engine
