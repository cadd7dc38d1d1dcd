/*
 * Moves the bait along its own x axis while the hook rises, and holds it inside the camera's view.
 * Update steers only in the "caughting" state, and only while the hook has room for another fish.
 * The clamp runs in LateUpdate, after steering, whatever the state.
 */
#include "cycle/DragScript.h"

#include "cycle/MoveScript.h"
#include "fish/BaitScript.h"
#include "platform/device/Device.h"
#include "platform/drawing/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/scene/Time.h"

using namespace Engine;

void DragScript::DeclareLinks(Wiring& wiring) const {
    wiring.Need("bait", bait);
    wiring.Need("line", line);
    wiring.Need("linerend", linerend);
    wiring.Need("baitScript", baitScript);
    wiring.Need("moveScp", moveScp);
}

void DragScript::Update() {
    if (moveScp->HOOK_STATE == "caughting") dragHook();
}

void DragScript::LateUpdate() { clampHook(); }

void DragScript::dragHook() {
    Transform& b = bait->transform();
    auto alongOwnX = [&b](float distance) {
        const float rad = b.rotation() * Mathf::Deg2Rad;
        b.Translate({std::cos(rad) * distance, std::sin(rad) * distance, 0.0f});
    };
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Moved &&
        baitScript->catchCount < baitScript->maxCatch)
        alongOwnX(Time::deltaTime() * speed * Input::GetTouch(0).deltaPosition.x);
    if (const float steer = Input::steering(); steer != 0.0f && baitScript->catchCount < baitScript->maxCatch) {
        // On a screen 1080 pixels wide this gives 1080 / 60 = 18 pixels, so at full tilt a frame
        // of 1/60 s moves the bait 0.6 × 18 / 60 = 0.18 units.
        const float topDragPixels = static_cast<float>(Engine::Device::screenWidth()) / (60.0f * kTopDragSweepSeconds);
        alongOwnX(Time::deltaTime() * speed * steer * topDragPixels);
    }
    if (baitScript->catchCount == baitScript->maxCatch) alongOwnX(linerend->GetPosition(0).x + 0.08f);
    const Vec3 at = b.position();
    linerend->SetPosition(1, {at.x - 0.08f, at.y + 0.1f, 1.0f});
}

void DragScript::clampHook() {
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform& b = bait->transform();
    const Vec3 at = b.position();
    const Vec2 viewport = camera->WorldToViewportPoint(at);
    touchScreen = {Mathf::Clamp01(viewport.x), viewport.y, at.z};
    // An x the clamp left alone is already in view, so nothing is written. Otherwise only x comes
    // back: 1.2 becomes 1, the right edge.
    if (touchScreen.x == viewport.x) return;
    const Vec3 back = camera->ViewportToWorldPoint({touchScreen.x, touchScreen.y});
    b.SetPosition({back.x, at.y, at.z});
}
