#pragma once

#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
}
class ButtonScript;

// First-run defaults of the saved panel multipliers, and the panel's first initialisation.
class DataLoader : public Engine::Component {
public:
    Engine::GameObject* UI = nullptr;  // the object that carries the upgrade panel
    ButtonScript* btnScript = nullptr;  // the panel on it

    void Start() override;
};
