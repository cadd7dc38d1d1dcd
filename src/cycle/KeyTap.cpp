#include "cycle/KeyTap.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"

void KeyTap::Update() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Space) && !Engine::Input::GetKeyDown(Engine::Key::Enter)) return;
    auto* button = GetComponent<Engine::UI::Button>();
    if (button && button->isActiveAndEnabled() && button->interactable()) button->onClick().Invoke();
}
