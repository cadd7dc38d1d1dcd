#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace Engine {
class GameObject;
}
class MoveScript;
class RotatingBar;

// The bait at the end of the line: the hook's catch of this cast.
class BaitScript : public Engine::Component {
public:
    static inline BaitScript* instance = nullptr;

    MoveScript* moveScp = nullptr;
    RotatingBar* rotatingBar = nullptr;
    int maxCatch = 3;
    int catchCount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> Catched;
    int totalEarningSingleCatch = 0;
    int counter = 0;

    void Awake() override;
    void OnDestroy() override;
};
