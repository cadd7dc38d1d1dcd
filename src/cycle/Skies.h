#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
}

// Switches the sky backdrop (the time of day) every few casts.
class Skies : public Engine::Component, public Engine::Wiring::Linked {
public:
    int countThrowing = 0;
    int countToChangeSky = 3;  // MainConfig's throwsToChangeDay, handed over by the builder
    int currentSky = 0;
    std::vector<Engine::GameObject*> skies;

    void UpdateThrowing();
    void ChangeSky();

    void DeclareLinks(Engine::Wiring& wiring) const override { wiring.NeedAll("skies", skies); }
};
