#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class TextLabel;
}
class BaitScript;
class MoveScript;

// Keeps the depth label beside the bait but clear of the fish hanging from it: the label moves
// right, past every hooked fish it would cover, and it is not shown while the hook is out of the
// water (the payout's running total has the screen then).
class DepthLabelPlace : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::TextLabel* label = nullptr;
    BaitScript* bait = nullptr;
    MoveScript* hook = nullptr;
    Engine::Vec2 offset{1.2f, -0.6f};  // world units from the bait, where the label stands when clear
    float gap = 0.15f;                 // world units kept from a fish

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void LateUpdate() override;
};
