#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

// A copy of a Box2D world made with nothing but Box2D (same bodies, shapes, filters, body types and
// joints), stepped by hand: the bare baseline of the fish benchmarks.
class BareWorld {
public:
    explicit BareWorld(b2World& from);

    // What one frame asks of physics: every fish put where its patrol took it, then the steps the
    // frame's time is worth.
    void Frame();
    size_t bodies() const { return static_cast<size_t>(world_.GetBodyCount()); }

private:
    struct Swimmer {
        b2Body* body;
        float speed;
    };
    b2World world_;
    std::vector<Swimmer> swimmers_;
    double accumulator_ = 0.0;
};
