#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
}
class BaitScript;
class MoveScript;

// Writes a snapshot of the rig and the wallet as floats; a scene control may be bound to Save.
class SaveData : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::GameObject* hook = nullptr;
    MoveScript* moveScp = nullptr;     // the hook controller on `hook`
    BaitScript* baitScript = nullptr;  // the bait under it

    void DeclareLinks(Engine::Wiring& wiring) const override {
        wiring.Need("hook", hook);
        wiring.Need("moveScp", moveScp);
        wiring.Need("baitScript", baitScript);
    }

    void Save();
    // Nothing is read back: the snapshot is for inspection only.
    void Load() {}

};
