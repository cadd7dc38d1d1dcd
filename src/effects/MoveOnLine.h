#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace Engine {
class GameObject;
}

// Swings its object along a line to `pointFinish` and back, without end, `time` seconds each way:
// only across (x), its height stays. In the world it moves the object's x to the finish's; inside
// the interface it moves the element until its pivot is above or below the finish element's middle.
// Without a finish point it stays where it is.
class MoveOnLine : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> pointFinish;
    float time = 0.7f;  // seconds per leg
    Engine::Ease easetype = Engine::Ease::Linear;

    void Start() override;

private:
    Engine::Tween swing_;
};
