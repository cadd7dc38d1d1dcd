#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
}
class MoveScript;

// The angler: a tap on the scene (not on the interface) while the hook is ready for a new throw
// starts a plain one.
class CharacterScript : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::GameObject* hook = nullptr;
    MoveScript* moveScript = nullptr;  // the hook controller, on `hook`
    Engine::GameObject* ui = nullptr;  // the idle screen, hidden by a throw

    void OnThrowing() {}
    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Update() override;
};
