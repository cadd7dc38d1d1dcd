#pragma once

#include "core/Tuning.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"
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
class DragScript : public Engine::Component, public Engine::Wiring::Linked {
public:
    static constexpr float kTopDragSweepSeconds = Tuning::Steering::kTopDragSweep;

    // Partners, handed over by the builder.
    Engine::GameObject* bait = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    BaitScript* baitScript = nullptr;
    MoveScript* moveScp = nullptr;
    float speed = Tuning::Steering::kGain;  // world units per (second × screen pixel of finger movement)
    Engine::Vec3 touchScreen;

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void dragHook();
    void clampHook();

    void Update() override;
    void LateUpdate() override;
};
