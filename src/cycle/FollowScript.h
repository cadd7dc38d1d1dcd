#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
}

// On the camera: keeps the hook at a fixed height on screen.
class FollowScript : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::GameObject* hook = nullptr;
    float offset = 0.0f;

    void DeclareLinks(Engine::Wiring& wiring) const override { wiring.Need("hook", hook); }
    void Start() override;
    void Update() override;
};
