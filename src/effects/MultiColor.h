#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/drawing/ParticleEmitter.h"
#include "platform/scene/Component.h"

// Confetti: every frame each live particle of the effect on the object takes a new random colour
// (opaque). The buffer is filled from the effect before the colour pass, so it always holds the
// particles alive now; an effect with none colours nothing.
class MultiColor : public Engine::Component {
public:
    Engine::ParticleEmitter* particleSystem = nullptr;  // the effect on this object, taken at start
    std::vector<Engine::Particle> particles;
    int totalParticles = 0;
    Engine::Color color = Engine::Color::White();  // the last colour drawn

    void Start() override;
    void LateUpdate() override;
};
