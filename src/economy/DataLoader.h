#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
}
class ButtonScript;

// First-run defaults of the saved panel multipliers, and the panel's first initialisation.
class DataLoader : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::GameObject* UI = nullptr;  // the object that carries the upgrade panel
    ButtonScript* btnScript = nullptr;  // the panel on it

    void DeclareLinks(Engine::Wiring& wiring) const override {
        wiring.Need("UI", UI);
        wiring.Need("btnScript", btnScript);
    }

    void Start() override;
};
