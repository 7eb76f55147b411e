// Script is the automation language of headless runs: one command a line, '#' starts a comment,
// times in seconds of game time (60 frames a second), positions in world units. Parsing checks
// the whole file first, so a bad line stops the run before anything happens and names its line.
// A script comes from outside: its size is bounded and every number is range-checked here, so
// the runner can turn times into frame counts without a second look.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Quarn {

inline constexpr size_t kMaxScriptBytes = 1 << 20;
inline constexpr int kMaxScriptSeconds = 3600;  // the longest wait, until-playing or drag
inline constexpr int kMaxScriptFrames = kMaxScriptSeconds * 60;
inline constexpr int kMaxScriptCoordinate = 10000;   // world units either way
inline constexpr size_t kMaxScriptNameLength = 100;  // a tap-target's name

struct ScriptCommand {
    enum class Kind {
        Wait,          // wait S
        Frames,        // frames N
        UntilPlaying,  // until-playing [S]
        Press,         // press X Y
        Move,          // move X Y
        Release,       // release X Y
        Drag,          // drag X1 Y1 X2 Y2 [S]
        Tap,           // tap X Y
        TapTarget,     // tap-target NAME (a tappable thing by its name, see TapTargets)
        FocusLost,     // focus lost
        FocusGained,   // focus gained
        Pause,         // pause
        Resume,        // resume
        Screenshot,    // screenshot FILE
        Dump,          // dump FILE
        Back,          // back (the back key: Escape, the phone's back button)
        Resize,        // resize W H (the window's new size in pixels)
        Quit,          // quit
        Ad,            // ad close|skip|finish (the demo network's ad on screen)
        Consent,       // consent yes|no (answers the consent screen)
        Daily,         // daily play [YYYY-MM-DD] | daily leave (the daily challenge; path "play DAY" or "leave")
        Place,         // place SLOT X Y (the finger drops the slot's piece with its cell 0 on board cell X, Y)
        Key,           // key [ctrl+|shift+|cmd+]NAME (numbers: the engine::Key, its modifier bits)
        Pad,           // pad BUTTON | pad stick-left|right|up|down (numbers: the button, or kStick + way)
        Setting,       // setting NAME on|off, setting language TAG|system (path "NAME VALUE")
    };
    // The stick's four ways in a pad command: left, right, up, down.
    static constexpr int kStick = 100;
    Kind kind = Kind::Quit;
    std::vector<float> numbers;
    std::string path;  // a file, a tap-target's name, or the word after ad / consent
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: message" on failure
    bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);
// Reads the file (a folder, an unreadable or an oversized file is an error) and parses it.
ScriptParseResult LoadScript(const std::string& path);

}  // namespace Quarn
