/*
 * Connects ParticleEmitter to a scene object: Awake may start it, Update steps it by the frame's
 * delta time and Draw issues one quad per visible particle. Positions are kept in world space, so
 * particles already emitted do not follow the object.
 */
#include "platform/drawing/ParticleSystem.h"

#include "platform/drawing/RenderContext.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

Vec2 ParticleSystem::EmitOrigin() const { return transform().position().xy(); }

void ParticleSystem::Update() { Step(Time::deltaTime()); }

void ParticleSystem::Draw(RenderContext& context) {
    if (sprite.empty()) return;
    for (const Particle& p : particles()) {
        const float size = SizeOf(p);
        if (!context.InView(p.position, size)) continue;
        SpriteQuad quad;
        quad.position = p.position;
        quad.size = {size, size};
        quad.color = ColorOf(p);
        context.DrawSprite(sprite, quad);
    }
}

}  // namespace Engine
