#include "economy/UpgradeHint.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"

using namespace Engine;

void UpgradeHint::OnEnable() { Place(); }

void UpgradeHint::OnDisable() {
    if (covers) covers->SetAlpha(1.0f);
}

void UpgradeHint::Update() {
    if (!target_ || !target_->IsClickable()) Place();
}

void UpgradeHint::Place() {
    target_ = nullptr;
    for (UI::Button* button : buttons)
        if (button && button->IsClickable()) {
            target_ = button;
            break;
        }
    // While the buttons are away (the payout is still counting) or none can be bought, the hint
    // waits unseen.
    auto* rect = GetComponent<UI::Rect>();
    if (!rect) return;
    rect->SetAlpha(target_ ? 1.0f : 0.0f);
    if (covers) covers->SetAlpha(target_ ? 0.0f : 1.0f);
    const auto* at = target_ ? target_->GetComponent<UI::Rect>() : nullptr;
    if (!at) return;
    const Vec2 place = at->anchoredPosition() + above;
    rect->SetAnchoredPosition(place);
    if (!line) return;
    // The hand stays over the button; the line moves in from the screen's edge.
    const auto* parent = transform().parent() ? transform().parent()->gameObject().GetComponent<UI::Rect>() : nullptr;
    if (!parent) return;
    const float room = parent->size().x * 0.5f - line->size().x * 0.5f;
    const float x = std::clamp(place.x, -room, room);
    line->SetAnchoredPosition({x - place.x, line->anchoredPosition().y});
}
