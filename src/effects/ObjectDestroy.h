#pragma once

#include "platform/scene/Component.h"

// Removes its object 1.5 s after it starts (a burst, a pop-up that has played).
class ObjectDestroy : public Engine::Component {
public:
    static constexpr float kLifetime = 1.5f;

    void Start() override;
    void DestroyObj();
};
