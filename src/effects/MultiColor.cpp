/*
 * Copies the live particles out of the emitter in LateUpdate, overwrites their start colours and
 * writes them back; without an emitter found at start it does nothing.
 */
#include "effects/MultiColor.h"

#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"

using Engine::Random;

void MultiColor::Start() {
    particleSystem = GetComponent<Engine::ParticleEmitter>();
    totalParticles = particleSystem ? static_cast<int>(particleSystem->particleCount()) : 0;
}

void MultiColor::LateUpdate() {
    if (!particleSystem) return;
    // The returned count, not the buffer's size, bounds both the loop and the write-back.
    totalParticles = particleSystem->GetParticles(particles);
    for (int i = 0; i < totalParticles; ++i) {
        const float r = Random::effectValue();
        const float g = Random::effectValue();
        const float b = Random::effectValue();
        color = {r, g, b, 1.0f};
        particles[static_cast<size_t>(i)].startColor = color;
    }
    particleSystem->SetParticles(particles, totalParticles);
}
