#include "platform/base/Random.h"

namespace Engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(0x5EEDu);
    return generator;
}

std::mt19937_64& Random::EffectGenerator() {
    static std::mt19937_64 generator(0xEFFEC7u);
    return generator;
}

void Random::InitState(uint64_t seed) {
    Generator().seed(seed);
    EffectGenerator().seed(seed ^ 0xEFFEC75EEDull);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Written out rather than std::uniform_int_distribution so that a seed replays the same game
    // on every standard library. The modulo bias is below 2^-32 for any int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Generator()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

namespace {
// 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
float Unit(std::mt19937_64& generator) {
    const uint32_t bits = static_cast<uint32_t>(generator() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}
}  // namespace

float Random::value() { return Unit(Generator()); }

float Random::effectValue() { return Unit(EffectGenerator()); }

float Random::EffectRange(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * effectValue();
}

}  // namespace Engine
