#pragma once

#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
}
class BaitScript;
class MoveScript;

// Writes a snapshot of the rig and the wallet as floats; a scene control may be bound to Save.
class SaveData : public Engine::Component {
public:
    Engine::GameObject* hook = nullptr;
    MoveScript* moveScp = nullptr;     // the hook controller on `hook`
    BaitScript* baitScript = nullptr;  // the bait under it

    void Save();
    // Nothing is read back: the snapshot is for inspection only.
    void Load() {}

};
