#pragma once

#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
}
class MoveScript;

// The angler: a tap on the scene (not on the interface) while the hook is ready for a new throw
// starts a plain one.
class CharacterScript : public Engine::Component {
public:
    Engine::GameObject* hook = nullptr;
    MoveScript* moveScript = nullptr;
    Engine::GameObject* ui = nullptr;

    void OnThrowing() {}
    void Update() override;
};
