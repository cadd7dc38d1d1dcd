#pragma once

#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
}

// On the camera: keeps the hook at a fixed height on screen.
class FollowScript : public Engine::Component {
public:
    Engine::GameObject* hook = nullptr;
    float offset = 0.0f;

    void Start() override;
    void Update() override;
};
