/*
 * Runs the two daily commands on the rules core, with results going to out and complaints to err.
 * Verification reads and parses the replay, settles which day it should belong to, and has the
 * rules play it against that day's challenge. Printing a tray builds a match from the day's
 * challenge and deals once. Both take their challenge from the same loaded daily data.
 */
#include "DailyVerify.h"

#include <fstream>

#include "SimCommandLine.h"
#include "engine/resources/TextResources.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/MatchModel.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

namespace Quarn {

namespace {

// Reports the failure itself, so the callers only have to return 2.
bool LoadChallenge(DailySpawnData& data, std::FILE* err) {
    std::string error;
    engine::TextResources resources(engine::TextResources::DefaultFolder());
    if (DailySpawnData::Load(resources, data, error)) return true;
    std::fprintf(err, "quarn-sim: %s\n", error.c_str());
    return false;
}

}  // namespace

int VerifyReplayFile(const SimOptions& options, std::FILE* out, std::FILE* err) {
    std::ifstream in(options.verifyFile, std::ios::binary);
    if (!in) {
        std::fprintf(err, "quarn-sim: %s: cannot be read\n", options.verifyFile.c_str());
        return 1;
    }
    // One byte more than a replay may hold, so that an oversize one is named as such.
    std::string text(ReplayDocument::kMaxBytes + 1, '\0');
    // A file shorter than the buffer puts the stream in a failed state, which is expected here;
    // gcount still tells how many bytes arrived, and the text is cut to them.
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    DailySpawnData data;
    if (!LoadChallenge(data, err)) return 2;

    const ReplayRead read = ReadReplay(text);
    if (!read.document) {
        std::fprintf(err, "quarn-sim: %s: refused: %s\n", options.verifyFile.c_str(), read.error.c_str());
        return 1;
    }
    // A date in the options that parses takes precedence; otherwise the day comes from the
    // replay's own challenge id.
    const auto day = DailyChallenge::ParseDate(options.date) ? DailyChallenge::ParseDate(options.date)
                                                             : DailyChallenge::DayOfId(read.document->challenge);
    // A replay that names no day is checked against a day it cannot match, so it is refused as of the wrong day.
    const ReplayChallenge challenge = data.ChallengeFor(day.value_or(CalendarDay{2000, 1, 1}));
    const ReplayVerdict verdict = VerifyReplay(*read.document, challenge);
    // Printed before the verdict is looked at, so a refused replay shows its computed score too.
    std::fprintf(out, "score %d (%d trays)\n", verdict.score, verdict.trays);
    if (!verdict.ok) {
        std::fprintf(err, "quarn-sim: %s: refused: %s\n", options.verifyFile.c_str(), verdict.reason.c_str());
        return 1;
    }
    std::fprintf(out, "%s: %zu moves, %d points: accepted\n", read.document->challenge.c_str(),
                 read.document->moves.size(), verdict.score);
    return 0;
}

int PrintDailyTray(const SimOptions& options, std::FILE* out, std::FILE* err) {
    DailySpawnData data;
    if (!LoadChallenge(data, err)) return 2;
    // Relies on ParseSimCommandLine having accepted the day; the parsed date is used without a
    // check.
    const ReplayChallenge challenge = data.ChallengeFor(*DailyChallenge::ParseDate(options.dailyTray));
    MatchModel match(challenge.records, challenge.rules, {challenge.seed, challenge.opens});
    match.DealTray();
    std::fprintf(out, "tray 1:");
    // A slot without a shape prints as -1@-1. For the others, the piece's record is an index into
    // the match's records, where the shape's id is found.
    for (const TrayPiece& piece : match.tray())
        std::fprintf(out, " %d@%d", piece.shape ? match.records()[size_t(piece.record)].id : -1,
                     piece.shape ? Degrees(piece.angle) : -1);
    std::fprintf(out, "\n");
    return 0;
}

}  // namespace Quarn
