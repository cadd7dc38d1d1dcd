#include "economy/UpgradeHint.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

using namespace Engine;

void UpgradeHint::OnEnable() {
    if (covers) covers->SetAlpha(0.0f);
    Place();
}

void UpgradeHint::OnDisable() {
    if (covers) covers->SetAlpha(1.0f);
}

void UpgradeHint::Update() {
    if (!target_ || !target_->interactable()) Place();
}

void UpgradeHint::Place() {
    target_ = nullptr;
    for (UI::Button* button : buttons)
        if (button && button->interactable() && button->isActiveAndEnabled()) {
            target_ = button;
            break;
        }
    if (!target_) {
        gameObject().SetActive(false);
        return;
    }
    auto* rect = GetComponent<UI::Rect>();
    const auto* at = target_->GetComponent<UI::Rect>();
    if (rect && at) rect->SetAnchoredPosition(at->anchoredPosition() + above);
}
