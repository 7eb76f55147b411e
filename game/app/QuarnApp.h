// QuarnApp runs the game: it sets up the data directory, the preference store, the crash log,
// audio and rendering for a windowed or a headless run, drives the frame loop, and closes the
// way a player's quit does (focus lost, quit, store flushed, scene destroyed, flushed again).
#pragma once

#include "game/app/CommandLine.h"

namespace Quarn {

// Exit status: 0 on success, 1 when the run could not start or a file could not be written,
// 2 for a script or a settings file that cannot be read or parsed, 3 when a script's until-
// command timed out.
int RunApp(const AppOptions& options);

}  // namespace Quarn
