/*
 * Turns the shine by speed times the frame's duration, so the pace holds at any frame rate, until
 * its fish is baited.
 */
#include "fish/ShinyScript.h"

#include "fish/FishScript.h"
#include "platform/base/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

void ShinyScript::Start() { speed = Engine::Random::EffectRange(40.0f, 80.0f); }

void ShinyScript::Update() {
    if (const FishScript* hooked = fish.Get(); hooked && hooked->baited) return;
    transform().SetRotation(transform().rotation() + speed * Engine::Time::deltaTime());
}
