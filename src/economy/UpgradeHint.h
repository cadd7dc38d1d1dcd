#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine::UI {
class Button;
class Rect;
}  // namespace Engine::UI

// The one-time upgrade hint: a tap hand with a short line, standing over the first upgrade the
// coins cover. The panel shows it by its rule (once per install) and hides it at the first tap on
// an upgrade or the next cast; meanwhile it stands over the first button that can be pressed, and
// is unseen while none can.
class UpgradeHint : public Engine::Component, public Engine::Wiring::Linked {
public:
    // The upgrade buttons, in the panel's order; the hint and they share a parent's anchors.
    std::vector<Engine::UI::Button*> buttons;
    Engine::Vec2 above{0.0f, 330.0f};  // reference pixels from the button's place to the hint's
    // The line of text; kept inside the screen when the hint points at a button near an edge
    // (optional).
    Engine::UI::Rect* line = nullptr;
    // Another hint in the same place (the cast hint), faded out while this one shows (optional).
    Engine::UI::Rect* covers = nullptr;

    // The button it points at now; nullptr when none can be pressed.
    Engine::UI::Button* target() const { return target_; }

    void DeclareLinks(Engine::Wiring& wiring) const override { wiring.NeedAll("buttons", buttons); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Place();
    Engine::UI::Button* target_ = nullptr;
};
