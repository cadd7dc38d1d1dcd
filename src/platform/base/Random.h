#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The game's one random generator. Seeded once per run (--seed), so a run can be replayed.
class Random {
public:
    static void InitState(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float value();

private:
    static std::mt19937_64& Generator();
};

}  // namespace Engine
