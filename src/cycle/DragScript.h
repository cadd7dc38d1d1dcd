#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {
class GameObject;
class LineRenderer;
}  // namespace Engine
class BaitScript;
class MoveScript;

// Steers the bait sideways with the first finger while the hook rises, and keeps it in view. The
// arrow keys, a game controller's stick and its d-pad steer too (Input::steering), at full tilt as
// fast as the fastest drag.
class DragScript : public Engine::Component {
public:
    // The fastest drag: a finger crossing the whole screen in this many seconds, seen at 60 frames
    // per second.
    static constexpr float kTopDragSweepSeconds = 1.0f;

    Engine::GameObject* bait = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    BaitScript* baitScript = nullptr;
    MoveScript* moveScp = nullptr;
    float speed = 0.6f;  // world units per (second × screen pixel of finger movement)
    Engine::Vec3 touchScreen;

    void dragHook();
    void clampHook();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
