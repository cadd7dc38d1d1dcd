/*
 * Adds up frame time until it passes the delay; nothing here sets the timer back, so from then on
 * it stays past.
 */
#include "effects/ParticleScript.h"

#include "platform/base/Random.h"
#include "platform/drawing/ParticleEmitter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void ParticleScript::Start() {
    bubble = GetComponent<Engine::ParticleEmitter>();
    if (delayTime > 0.0f) delayTime = Engine::Random::EffectRange(3.0f, 5.0f);
}

void ParticleScript::Update() {
    if (!timeOut) timer += Engine::Time::deltaTime();
    if (bubble && timer > delayTime) bubble->Play();
}
