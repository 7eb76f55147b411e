/*
 * Runs a PCG32 generator and maps its 32-bit draws onto integer and float ranges. The draws go
 * through NextU32, which moves the state on once per call, so results depend on the seed and on
 * the order and number of calls.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

uint64_t Random::ClockSeed() { return uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()); }

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    NextU32();
}

bool Random::Restore(const State& state) {
    if ((state.inc & 1u) == 0) return false;
    seed_ = state.seed;
    state_ = state.state;
    inc_ = state.inc;
    return true;
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits: INT_MIN to INT_MAX overflows an int.
    auto span = uint32_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection keeps every value equally likely.
    uint32_t limit = uint32_t(-span) % span;
    // For a span of 6 the limit is 4294967296 % 6 = 4, so draws 0 to 3 are thrown away.
    uint32_t r;
    do r = NextU32();
    while (r < limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::Value() { return float(NextU32() >> 8) / float((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
