// DailyVerify is quarn-sim's daily side: checking a replay file against the shipped daily
// challenge (`--verify`) and printing a day's first tray (`--daily-tray`), on the rules core
// alone. Each returns the process's exit status and writes its lines to the given streams.
#pragma once

#include <cstdio>
#include <string>

namespace Quarn {

struct SimOptions;

// 0 when the replay is accepted, 1 when it is refused, 2 when the challenge cannot be loaded.
int VerifyReplayFile(const SimOptions& options, std::FILE* out, std::FILE* err);
// The first tray of a day as "tray 1: ID@ANGLE ID@ANGLE ID@ANGLE" (slots 0, 1, 2).
int PrintDailyTray(const SimOptions& options, std::FILE* out, std::FILE* err);

}  // namespace Quarn
