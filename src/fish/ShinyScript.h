#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class FishScript;

// The shine over a rare fish: it turns about the screen's axis at a random 40 to 80 degrees a
// second, and stops where it is once its fish is hooked. A shine without a fish keeps turning.
class ShinyScript : public Engine::Component {
public:
    float speed = 1.0f;  // degrees per second, drawn at start
    Engine::Ref<FishScript> fish;  // handed over by the fish's template

    void Start() override;
    void Update() override;
};
