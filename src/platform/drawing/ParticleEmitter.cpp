/*
 * Simulates a list of particles that a derived class places and draws. Step ages and moves the
 * live ones, removes the finished ones and then, while playing, turns elapsed time into a whole
 * number of calls' worth of new particles for Emit. Colour and size are not stored per step but
 * worked out from a particle's age on request.
 */
#include "platform/drawing/ParticleEmitter.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"

namespace Engine {
namespace {
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleEmitter::Play() {
    if (playing_) return;
    playing_ = true;
    playedFor_ = 0.0f;
    Emit(burstCount);
}

void ParticleEmitter::Emit(int count) {
    const Vec2 origin = EmitOrigin();
    const float ceiling = Ceiling();
    auto range = [this](float a, float b) { return effectsRandom ? Random::EffectRange(a, b) : Random::Range(a, b); };
    // Once maxParticles are alive the rest of the request is dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float ax = range(-0.5f, 0.5f);
        const float ay = range(-0.5f, 0.5f);
        const Vec2 at{origin.x + ax * emitBox.x, origin.y + ay * emitBox.y};
        // A spot above the ceiling still uses up one of `count`, so fewer particles may appear
        // than asked for.
        if (at.y > ceiling) continue;
        const float vx = range(-velocitySpread.x, velocitySpread.x);
        const float vy = range(-velocitySpread.y, velocitySpread.y);
        const Vec2 v{startVelocity.x + vx, startVelocity.y + vy};
        particles_.push_back({at, v, 0.0f, startColor});
    }
}

int ParticleEmitter::GetParticles(std::vector<Particle>& buffer) const {
    buffer = particles_;
    return static_cast<int>(particles_.size());
}

void ParticleEmitter::SetParticles(const std::vector<Particle>& buffer, int count) {
    // A negative count becomes 0 and so empties the list.
    const int n = std::clamp(count, 0, std::min(static_cast<int>(buffer.size()), maxParticles));
    particles_.assign(buffer.begin(), buffer.begin() + n);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    // Without a positive lifetime there is nothing to divide by, and the particle counts as fully
    // faded. Otherwise age 0.75 of lifetime 1.5 gives t = 0.5.
    const float t = lifetime > 0.0f ? std::min(1.0f, p.age / lifetime) : 1.0f;
    if (keepHue) return {p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a + (endColor.a - p.startColor.a) * t};
    return Mix(p.startColor, endColor, t);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = lifetime > 0.0f ? std::min(1.0f, p.age / lifetime) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

void ParticleEmitter::Step(float dt) {
    if (dt <= 0.0f) return;
    const float ceiling = Ceiling();
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes first, so the move below already uses this step's acceleration.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    }
    // Runs before Emit, so ended particles free their places under maxParticles for new ones.
    std::erase_if(particles_, [this, ceiling](const Particle& p) { return p.age >= lifetime || p.position.y > ceiling; });
    if (!playing_) return;
    // The fraction of a particle is carried over, so the rate holds at any frame length: at 10 per
    // second and dt = 0.25 the debt is 2.5, which emits 2 and keeps 0.5, and the next step emits
    // 3.
    emitDebt_ += emissionRate * dt;
    const int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
    playedFor_ += dt;
    // Tested after emitting, so the step that reaches `duration` still gives its particles.
    if (!looping && playedFor_ >= duration) playing_ = false;
}

void ParticleEmitter::PlayWithChildren(GameObject& object) {
    for (ParticleEmitter* emitter : object.GetComponentsInChildren<ParticleEmitter>(true)) emitter->Play();
}

}  // namespace Engine
