#include "cycle/DepthLabelPlace.h"

#include <algorithm>
#include <vector>

#include "cycle/MoveScript.h"
#include "fish/BaitScript.h"
#include "fish/WorldBox.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/GameObject.h"

using namespace Engine;

void DepthLabelPlace::DeclareLinks(Wiring& wiring) const {
    wiring.Need("label", label);
    wiring.Need("bait", bait);
    wiring.Need("hook", hook);
}

void DepthLabelPlace::LateUpdate() {
    // Its fades run on their own clock (the fade-out may begin after the hook is back), so the
    // label is taken off the screen rather than made clear.
    const bool inWater = hook->HOOK_STATE != "idle";
    if (label->gameObject().activeSelf() != inWater) label->gameObject().SetActive(inWater);
    if (!inWater) return;
    const Vec3 baitAt = bait->transform().position();
    Vec3 at{baitAt.x + offset.x, baitAt.y + offset.y, label->transform().position().z};
    label->transform().SetPosition(at);
    std::vector<WorldBox> fish;
    for (const auto& hooked : bait->Catched)
        if (const GameObject* object = hooked.Get())
            for (const SpriteRenderer* sprite : object->GetComponentsInChildren<SpriteRenderer>())
                fish.push_back(WorldBox::Of(*sprite));
    // Each pass moves the label past one fish it covers, so a few passes clear all of them.
    for (size_t pass = 0; pass <= fish.size(); ++pass) {
        const WorldBox box = WorldBox::Of(*label);
        float right = at.x;
        bool covered = false;
        for (const WorldBox& body : fish)
            if (body.Overlaps(box)) {
                covered = true;
                right = std::max(right, at.x + (body.xMax - box.xMin) + gap);
            }
        if (!covered) break;
        at.x = right;
        label->transform().SetPosition(at);
    }
}
