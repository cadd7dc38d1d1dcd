#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

class FishZone;

// Holds every fish zone: switches on the zones a cast reaches and refreshes the active ones after
// each payout.
class FishZoneActivator : public Engine::Component, public Engine::Wiring::Linked {
public:
    static inline FishZoneActivator* instance = nullptr;

    std::vector<FishZone*> listOfZones;  // in the scene's order

    // `depth` is the hook's target y (negative): every zone starting no deeper is switched on.
    void ActivateZones(float depth);
    void RespawnActiveZones();

    void DeclareLinks(Engine::Wiring& wiring) const override { wiring.NeedAll("listOfZones", listOfZones); }

    void Awake() override;
    void OnDestroy() override;
};
