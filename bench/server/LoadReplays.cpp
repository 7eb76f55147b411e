// quarn-server-load-replays: writes bot-played replays of one day as a Lua table for the score
// service's load test (scripts/server-load.sh, wrk). Each replay is a random bot's whole match
// from its own seed, so the service verifies different moves each time.
// Usage: quarn-server-load-replays YYYY-MM-DD COUNT > replays.lua
#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/resources/TextResources.h"
#include "game/rules/DailyChallenge.h"
#include "game/rules/Replay.h"
#include "game/supply/DailySpawnData.h"

int main(int argc, char** argv) {
    using namespace Quarn;
    const auto day = argc == 3 ? DailyChallenge::ParseDate(argv[1]) : std::nullopt;
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (!day || count < 1 || count > 100000) {
        std::fprintf(stderr, "usage: quarn-server-load-replays YYYY-MM-DD COUNT (1 to 100000)\n");
        return 2;
    }
    DailySpawnData data;
    std::string error;
    if (!DailySpawnData::Load(engine::TextResources(engine::TextResources::DefaultFolder()), data, error)) {
        std::fprintf(stderr, "quarn-server-load-replays: %s\n", error.c_str());
        return 2;
    }
    const ReplayChallenge challenge = data.ChallengeFor(*day);
    std::printf("return {\n");
    size_t moves = 0;
    for (int i = 0; i < count; ++i) {
        engine::Random random(uint64_t(i) + 1);
        const ReplayDocument replay = PlayByBot(challenge, BotPolicy::Random, random);
        moves += replay.moves.size();
        std::printf("[==[%s]==],\n", WriteReplay(replay).c_str());
    }
    std::printf("}\n");
    std::fprintf(stderr, "%d replays, %.1f moves on average\n", count, double(moves) / count);
    return 0;
}
