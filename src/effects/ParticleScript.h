#pragma once

#include "platform/scene/Component.h"

namespace Engine {
class ParticleEmitter;
}

// Bubbles that burst after a while: from `delayTime` seconds after start the particle effect on the
// object is asked to play every frame (so a burst that does not loop comes again as soon as it has
// ended). A positive delay is replaced at start by a random 3 to 5 s, so vents side by side do not
// burst together; 0 or less plays from the first frame. `timeOut` holds the timer.
class ParticleScript : public Engine::Component {
public:
    Engine::ParticleEmitter* bubble = nullptr;  // the effect on this object, taken at start
    float delayTime = 0.0f;                      // seconds
    float timer = 0.0f;
    bool timeOut = false;

    void Start() override;
    void Update() override;
};
