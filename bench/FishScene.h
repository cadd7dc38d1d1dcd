#pragma once

#include <cstddef>

#include "platform/runtime/Runtime.h"

class b2World;

// The main scene of the game for the fish benchmarks: headless, every fish zone on and filled;
// `total` > 0 spreads that many fish over the zones (each zone keeps its share of the shipped
// counts, one rare fish in ten), 0 keeps the shipped counts.
class FishScene {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    explicit FishScene(int total);

    void Frame() { runtime_.Frame(); }
    size_t fish() const { return fish_; }
    b2World& world();

private:
    Engine::Runtime runtime_;
    size_t fish_ = 0;
};
