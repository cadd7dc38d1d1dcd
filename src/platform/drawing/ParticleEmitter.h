#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/Math.h"
#include "platform/drawing/Sprite.h"

namespace Engine {

class GameObject;

// One live particle, as GetParticles hands it out and SetParticles takes it back.
struct Particle {
    Vec2 position;                 // the emitter's space: world units, or reference pixels in the interface
    Vec2 velocity;
    float age = 0.0f;              // seconds
    Color startColor = Color::White();  // what the particle was born with; its colour fades from it
};

// What every particle effect shares, in the world (ParticleSystem) and inside the interface
// (UI::Particles): the settings, the live particles, playing and stopping. Particles leave the
// emitter's origin with a start velocity plus a random spread and a constant acceleration, and
// fade from their start colour towards endColor over their lifetime. A playing emitter emits
// emissionRate particles a second and, when Play starts it, burstCount at once; one that does not
// loop stops by itself `duration` seconds after Play (its live particles finish their lives).
class ParticleEmitter {
public:
    virtual ~ParticleEmitter() = default;

    Sprite sprite;
    float emissionRate = 10.0f;           // particles per second while playing
    float lifetime = 1.5f;                // seconds
    Vec2 startVelocity{0.0f, 1.0f};       // units per second
    Vec2 velocitySpread{0.3f, 0.3f};      // ± random per axis
    Vec2 acceleration{0.0f, 0.0f};
    float startSize = 0.15f;              // units
    float endSize = 0.05f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Only the alpha moves towards endColor's; each particle keeps its own hue (coloured confetti).
    bool keepHue = false;
    Vec2 emitBox{0.2f, 0.2f};             // particles start anywhere in this box around the origin
    int maxParticles = 200;
    int burstCount = 0;                   // emitted at once when Play starts the emitter
    bool looping = true;
    float duration = 5.0f;                // seconds a non-looping emitter plays
    bool playOnAwake = true;
    // Draws its particles' spread from Random's effects generator, so that it never moves the
    // game's own draws (the fish). The hook's bubble trail has always drawn from the game's.
    bool effectsRandom = false;

    // Starts playing; an emitter already playing goes on as it is (so calling it every frame keeps
    // one playing, and restarts a non-looping one once it has stopped).
    void Play();
    void Stop() { playing_ = false; }  // live particles finish their lives
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return particles_.size(); }
    // Emits `count` particles at once.
    void Emit(int count);

    // Copies the live particles into `buffer` (resized to hold them) and returns how many there are.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles by the first `count` of `buffer` (clamped to its size and to
    // maxParticles).
    void SetParticles(const std::vector<Particle>& buffer, int count);

    // The colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    const std::vector<Particle>& particles() const { return particles_; }

    // Plays every emitter on `object` and on the objects under it.
    static void PlayWithChildren(GameObject& object);

protected:
    // Where new particles start, in the emitter's space.
    virtual Vec2 EmitOrigin() const = 0;
    // Particles above this height end there (bubbles pop at the water's surface).
    virtual float Ceiling() const { return 1.0e30f; }
    // Ages, moves and ends particles, then emits this step's new ones.
    void Step(float dt);

private:
    std::vector<Particle> particles_;
    float emitDebt_ = 0.0f;
    float playedFor_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Engine
