#include "cycle/CharacterScript.h"

#include "cycle/MoveScript.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

using namespace Engine;

void CharacterScript::Update() {
    auto* events = UI::EventSystem::current();
    // Idle alone is not enough: during the payout's reveal nothing covers the water, and a throw
    // then would end its cycle over the payout still running.
    auto idle = [] { return MoveScript::instance && MoveScript::instance->ReadyToThrow(); };
    auto freeTap = [events] { return events != nullptr && !events->IsPointerOverGameObject(); };
    const bool mouse = Input::GetMouseButtonDown(0) && idle() && freeTap();
    const bool touch = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began && idle() && freeTap();
    if (!mouse && !touch) return;
    hook = scene().FindWithTag("Hook");
    if (hook) moveScript = hook->GetComponent<MoveScript>();
    if (moveScript) moveScript->HOOK_STATE = "throwing";
    if (ui) ui->SetActive(false);
}
