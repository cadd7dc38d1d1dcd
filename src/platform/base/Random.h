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

    // The looks' own draws (a shine's speed, a pulse's start, a burst's spread), from a second
    // generator seeded with the first: a run still replays, and an effect added or changed never
    // moves a fish.
    static float EffectRange(float minInclusive, float maxInclusive);
    static float effectValue();

private:
    static std::mt19937_64& Generator();
    static std::mt19937_64& EffectGenerator();
};

}  // namespace Engine
