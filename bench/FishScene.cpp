/*
 * Sets up the game's main scene with its zones populated and keeps it ready to be run frame by
 * frame. Construction goes in a fixed order: build the scene, adjust the zones' counts, activate
 * the zones, run three frames, then count what has spawned. The fish count is taken once there and
 * does not follow later changes.
 */
#include "FishScene.h"

#include <cmath>
#include <vector>

#include "SceneBuilder.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/physics/Box2DHandles.h"
#include "platform/storage/Preferences.h"

namespace {

Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions options;
    options.frameTime = FishScene::kFrameTime;
    return options;
}

// Keeps each zone's share of the shipped counts, one rare fish in ten.
void Spread(std::vector<FishZone*>& zones, int total) {
    // Summed before the loop below, which overwrites the counts it is taken from.
    int shipped = 0;
    for (FishZone* zone : zones) shipped += zone->fishNumber + zone->fishRareNumber;
    int left = total;
    for (size_t i = 0; i < zones.size(); ++i) {
        FishZone& zone = *zones[i];
        // The last zone takes the remainder, so rounding never changes the total. With shipped
        // counts of 300 and 193 and a total of 250, the first zone gets 152 (15 rare, 137 common)
        // and the last 98 (9 rare, 89 common).
        const int share = i + 1 == zones.size()
                              ? left
                              : static_cast<int>(std::lround(static_cast<double>(total) *
                                                             (zone.fishNumber + zone.fishRareNumber) / shipped));
        zone.fishRareNumber = share / 10;
        zone.fishNumber = share - zone.fishRareNumber;
        left -= share;
    }
}

}  // namespace

FishScene::FishScene(int total) : runtime_(Options()) {
    // A player who answered the consent popup before: the measured scene is the game's, uncovered.
    Engine::Preferences::SetInt("UserAcceptGDPR", 1);
    BuildMainScene(runtime_.scene());
    std::vector<FishZone*>& zones = FishZoneActivator::instance->listOfZones;
    if (total > 0) Spread(zones, total);
    FishZoneActivator::instance->ActivateZones(-1.0e6f);
    for (int i = 0; i < 3; ++i) runtime_.Frame();
    for (FishZone* zone : zones) fish_ += zone->Spawned.size();
}

b2World& FishScene::world() { return Engine::PhysicsWorld::Of(runtime_.scene()).native().world; }
