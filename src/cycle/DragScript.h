#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {
class GameObject;
class LineRenderer;
}  // namespace Engine
class BaitScript;
class MoveScript;

// Steers the bait sideways with the first finger while the hook rises, and keeps it in view.
class DragScript : public Engine::Component {
public:
    Engine::GameObject* bait = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    BaitScript* baitScript = nullptr;
    MoveScript* moveScp = nullptr;
    float speed = 0.6f;  // world units per (second × screen pixel of finger movement)
    Engine::Vec3 touchScreen;

    void dragHook();
    void clampHook();

    void Update() override;
    void LateUpdate() override;
};
