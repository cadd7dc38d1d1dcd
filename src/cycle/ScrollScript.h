#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {
class SpriteRenderer;
}

// Scrolls a row of sprites endlessly (clouds, foam), moving the one that left the view to the far
// end of the row.
class ScrollScript : public Engine::Component {
public:
    Engine::Vec2 speed{2.0f, 2.0f};
    Engine::Vec2 direction{-1.0f, 0.0f};
    float maxPos = -6.0f;
    std::string type = "foam";
    std::vector<Engine::SpriteRenderer*> spritePart;
    Engine::Vec3 lastPosition;

    void Start() override;
    void Update() override;
};
