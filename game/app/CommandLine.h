// CommandLine reads the flags of the `quarn` executable into AppOptions. Parsing is strict: an
// unknown flag, a missing value or a malformed number is an error with a message naming it,
// and the executable exits with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quarn {

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool debug = false;
    int frames = -1;            // headless: frames to run (-1: the default)
    std::string screenshot;     // PNG written after the last frame
    std::string dataDir;        // empty: $XDG_DATA_HOME/quarn or ~/.local/share/quarn
    std::optional<uint64_t> seed;
    int width = 540;
    int height = 960;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// The data directory for the options: the flag, else the XDG location.
std::string ResolveDataDir(const AppOptions& options);

}  // namespace Quarn
