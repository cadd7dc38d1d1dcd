#include "cycle/CharacterScript.h"

#include "cycle/MoveScript.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

using namespace Engine;

void CharacterScript::DeclareLinks(Wiring& wiring) const {
    wiring.Need("hook", hook);
    wiring.Need("moveScript", moveScript);
    wiring.Need("ui", ui);
}

void CharacterScript::Update() {
    auto* events = UI::EventSystem::current();
    // Idle alone is not enough: during the payout's reveal nothing covers the water, and a throw
    // then would end its cycle over the payout still running.
    auto idle = [this] { return moveScript->ReadyToThrow(); };
    auto freeTap = [events] { return events != nullptr && !events->IsPointerOverGameObject(); };
    const bool mouse = Input::GetMouseButtonDown(0) && idle() && freeTap();
    const bool touch = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began && idle() && freeTap();
    if (!mouse && !touch) return;
    moveScript->HOOK_STATE = "throwing";
    ui->SetActive(false);
}
