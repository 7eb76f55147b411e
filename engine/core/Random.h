// Random is the game's random source: integer ranges [a, b), float ranges [a, b] and values in
// [0, 1]. Fixed-seeded (`--seed N`) it yields the same sequence on every platform: the generator
// (PCG32) and the range mappings are our own, not the standard library's unspecified ones.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    static uint64_t ClockSeed();

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // Where the sequence stands: a stream saved and restored draws on exactly as before.
    struct State {
        uint64_t seed = 0, state = 0, inc = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {seed_, state_, inc_}; }
    // False (and nothing changed) for a state no seed can reach: PCG's increment is always odd.
    bool Restore(const State& state);

    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    uint64_t state_ = 0, inc_ = 0, seed_ = 0;
};

}  // namespace engine
