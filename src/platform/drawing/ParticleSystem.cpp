#include "platform/drawing/ParticleSystem.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/drawing/RenderContext.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Engine {
namespace {
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Awake() { playing_ = playOnAwake; }

void ParticleSystem::Emit(int count) {
    const Vec2 origin = transform().position().xy();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const Vec2 at{origin.x + Random::Range(-0.5f, 0.5f) * emitBox.x, origin.y + Random::Range(-0.5f, 0.5f) * emitBox.y};
        if (at.y > ceilingY) continue;
        const Vec2 v{startVelocity.x + Random::Range(-velocitySpread.x, velocitySpread.x),
                     startVelocity.y + Random::Range(-velocitySpread.y, velocitySpread.y)};
        particles_.push_back({at, v, 0.0f});
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime || p.position.y > ceilingY; });
    if (!playing_) return;
    emitDebt_ += emissionRate * dt;
    const int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
}

void ParticleSystem::Draw(RenderContext& context) {
    if (sprite.empty()) return;
    for (const Particle& p : particles_) {
        const float t = lifetime > 0.0f ? p.age / lifetime : 1.0f;
        const float size = startSize + (endSize - startSize) * t;
        if (!context.InView(p.position, size)) continue;
        SpriteQuad quad;
        quad.position = p.position;
        quad.size = {size, size};
        quad.color = Mix(startColor, endColor, t);
        context.DrawSprite(sprite, quad);
    }
}

}  // namespace Engine
