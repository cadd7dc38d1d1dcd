#include "fish/FishZoneActivator.h"

#include "fish/FishZone.h"
#include "platform/scene/GameObject.h"

void FishZoneActivator::Awake() {
    if (!instance) instance = this;
}

void FishZoneActivator::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FishZoneActivator::ActivateZones(float depth) {
    for (FishZone* zone : listOfZones)
        if (zone && zone->minDepth <= -depth && !zone->gameObject().activeSelf()) zone->gameObject().SetActive(true);
}

void FishZoneActivator::RespawnActiveZones() {
    for (FishZone* zone : listOfZones)
        // A zone switched on but not yet through its first frame spawns then, with its scaled counts.
        if (zone && zone->gameObject().activeInHierarchy() && zone->hasStarted()) zone->Respawn();
}
