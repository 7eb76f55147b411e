// CommandLine reads the flags of the `quarn` executable into AppOptions. Parsing is strict: an
// unknown flag, a missing value or a malformed number is an error with a message naming it,
// and the executable exits with status 2.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MessageText.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"
#include "game/scene/Scenes.h"

namespace Quarn {

// A preference stored before the scene loads: `KEY:int=1`, `KEY:float=0.5`, `KEY:text=...`,
// or `KEY=VALUE` (text).
struct PrefArg {
    enum class Type { Int, Float, Text };
    std::string key;
    Type type = Type::Text;
    std::string text;
    int32_t intValue = 0;
    float floatValue = 0;
};

// Which ad network a run uses: the local demo network, or none (the game plays ad-free).
// Default: the demo network in a window, none headless.
enum class AdsMode { Default, Demo, None };

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool debug = false;
    int frames = -1;         // headless: frames to run (-1: the default)
    std::string screenshot;  // PNG written after the last frame
    std::string dataDir;     // empty: $XDG_DATA_HOME/quarn or ~/.local/share/quarn
    std::optional<uint64_t> seed;
    std::optional<CalendarDay> date;  // --date: the daily challenge's today
    int width = 540;
    int height = 960;
    std::string script;                            // headless: automation script
    std::string dumpState;                         // headless: state document written at the end
    std::string replay;                            // a daily's replay document to watch
    std::optional<ReplayDocument> replayDocument;  // read from `replay` before the run starts
    bool openDaily = false;                        // --daily: the daily screen opens once in play
    // Set by the run that watches a replay: gives the player's own store back (SceneOptions).
    std::function<void()> leaveWatching;
    std::vector<PrefArg> prefs;
    std::string settings;  // empty: the shipped resources/settings.json
    AdsMode ads = AdsMode::Default;
    // Whether the app can close itself; a browser page cannot (its tab stays, or a way back
    // through the history ends on a blank one), so its quit panel offers only to play on.
    bool canQuit = true;
    // Whether the run has the demo ad network, the default resolved.
    bool demoAds() const { return ads == AdsMode::Demo || (ads == AdsMode::Default && !headless); }
    // What the scenes take of these options.
    SceneOptions sceneOptions() const {
        return {.debug = debug,
                .canQuit = canQuit,
                .date = date,
                .replay = replayDocument,
                .openDaily = openDaily,
                .leaveWatching = leaveWatching};
    }
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// What --version prints for a program of this build: its name, the version and the commit.
std::string VersionText(std::string_view program);
// Reads one --pref value; empty error on success.
std::string ParsePrefArg(const std::string& text, PrefArg& out);

// The data directory for the options: the flag, else the XDG location.
std::string ResolveDataDir(const AppOptions& options);

// A word from outside as a message quotes it: whole when short, else its first bytes and "...".
using engine::ShortForMessage;

}  // namespace Quarn
