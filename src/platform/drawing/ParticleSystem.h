#pragma once

#include <vector>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"
#include "platform/drawing/Sprite.h"

namespace Engine {

// A simple emitter of sprite particles (bubbles, sparkles, trails): particles leave the object's
// position in world space, drift with a start velocity plus a random spread and a constant
// acceleration, and fade out over their lifetime. Runs on scaled game time.
class ParticleSystem : public Drawable {
public:
    Sprite sprite;
    float emissionRate = 10.0f;           // particles per second while playing
    float lifetime = 1.5f;                // seconds
    Vec2 startVelocity{0.0f, 1.0f};       // world units per second
    Vec2 velocitySpread{0.3f, 0.3f};      // ± random per axis
    Vec2 acceleration{0.0f, 0.0f};
    float startSize = 0.15f;              // world units
    float endSize = 0.05f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Vec2 emitBox{0.2f, 0.2f};             // particles start anywhere in this box around the object
    int maxParticles = 200;
    // Particles that rise above this height end there (bubbles pop at the water's surface).
    float ceilingY = 1.0e30f;
    bool playOnAwake = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }  // live particles finish their lives
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }
    // Emits `count` particles at once.
    void Emit(int count);

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age;
    };
    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Engine
