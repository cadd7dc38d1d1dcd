/*
 * Plays whole casts in the real scene and checks what a player would see: fish hooked on the way
 * up, released at the surface and replaced afterwards, fish drawn the way they swim, and zones
 * switched on by the saved line. A watcher component records the hooked fish from inside the frame
 * loop, because they no longer exist once the cast is over. The first test drives the game through
 * taps, waits on HOOK_STATE with RunUntil, and reads the watcher's records at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/GameScene.h"
#include "fish/FishScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/storage/Preferences.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/drawing/SpriteRenderer.h"

using namespace Engine;

namespace {

// Looks at the hooked fish after every frame handler and routine, before the frame's destroys, so
// that it sees them in the very frame the hook reaches the surface.
class SurfaceWatch : public Component {
public:
    MoveScript* hook = nullptr;
    // A Ref instead of a plain pointer lets the test ask after the cast whether a fish was
    // destroyed: the reference then tests false.
    std::vector<Ref<FishScript>> hooked;
    bool surfaced = false;
    std::vector<float> gravityThere;
    std::vector<float> riseThere;
    std::vector<float> lastDepths;

    // While the hook rises the lists are rebuilt each frame, so they end up holding the last
    // rising frame. The first later frame with a fish listed takes the readings once, and surfaced
    // then blocks further passes.
    void LateUpdate() override {
        if (surfaced) return;
        if (hook->HOOK_STATE == "caughting") {
            hooked.clear();
            lastDepths.clear();
            for (auto& fish : BaitScript::instance->Catched) {
                hooked.emplace_back(fish->GetComponent<FishScript>());
                lastDepths.push_back(fish->transform().position().y);
            }
        } else if (!hooked.empty()) {
            surfaced = true;
            for (auto& fish : hooked) {
                gravityThere.push_back(fish->rigidbodyComponent->gravityScale);
                riseThere.push_back(fish->rigidbodyComponent->velocity().y);
            }
        }
    }
};

TEST(CastEndToEnd, APerfectCastHooksFishOnTheWayUpAndReleasesThemAtTheSurface) {
    GameScene s;
    auto* watch = s.game.scene().CreateObject("watch")->AddComponent<SurfaceWatch>();
    watch->hook = &s.hook();
    FishZoneActivator& zones = *s.parts.zones;
    FishZone* kelp = nullptr;
    // The perfect cast below goes down to 50, so a zone that starts deeper than 30 and no deeper
    // than 50 can be off before the tap and on after it.
    for (FishZone* zone : zones.listOfZones)
        if (zone->minDepth > 30.0f && zone->minDepth <= 50.0f) kelp = zone;
    ASSERT_NE(kelp, nullptr) << "a zone that only a bonus reaches";
    ASSERT_FALSE(kelp->gameObject().activeSelf());

    // A bar that does not swing stands in the middle: the tap stops it perfectly.
    s.bar().speed = 0.0f;
    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return !s.bar().rotate; }, 1.0));
    EXPECT_FLOAT_EQ(s.hook().depth, -50.0f);
    EXPECT_TRUE(kelp->gameObject().activeSelf()) << "the bonus reaches it";
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
    EXPECT_EQ(kelp->Spawned.size(), static_cast<size_t>(kelp->fishNumber + kelp->fishRareNumber));

    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle"; }, 120.0));
    s.game.Frames(1);
    ASSERT_TRUE(s.CollectPayout());
    ASSERT_TRUE(watch->surfaced) << "no fish was hooked on the way up";
    const size_t hooked = watch->hooked.size();
    EXPECT_EQ(s.bait().hookedRegular + s.bait().hookedRare, static_cast<int>(hooked));
    for (size_t i = 0; i < hooked; ++i) {
        EXPECT_GT(watch->lastDepths[i], -1.0f) << "carried to the surface";
        EXPECT_FLOAT_EQ(watch->gravityThere[i], 10.0f) << "released";
        EXPECT_GT(watch->riseThere[i], 0.0f) << "thrown upwards";
        EXPECT_FALSE(watch->hooked[i]) << "gone with the respawn";
    }
    for (HingeJoint2D* joint : s.bait().hingeController) EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_EQ(s.bait().catchCount, 0);
    for (FishZone* zone : zones.listOfZones) {
        if (!zone->gameObject().activeSelf()) continue;
        size_t live = 0;
        // Adds 0 or 1 per entry. Destroyed fish and those still marked baited do not count, so a
        // matching total means the caught ones were replaced.
        for (const auto& fish : zone->Spawned) live += fish && !fish->GetComponent<FishScript>()->baited;
        EXPECT_EQ(live, static_cast<size_t>(zone->fishNumber + zone->fishRareNumber)) << zone->name();
    }
}

TEST(CastEndToEnd, EveryFishIsDrawnFacingTheWayItSwims) {
    GameScene s;
    s.game.Frames(10);
    std::vector<std::pair<FishScript*, float>> before;
    for (FishScript* fish : s.game.scene().FindObjectsOfType<FishScript>())
        before.emplace_back(fish, fish->transform().position().x);
    ASSERT_GT(before.size(), 40u);
    s.game.Frames(1);
    int checked = 0;
    for (auto& [fish, x] : before) {
        const float dx = fish->transform().position().x - x;
        if (std::fabs(dx) < 1e-4f) continue;  // turning this frame
        // The art faces right; each mirror (the renderer's flip, a negative x scale) turns it round.
        const bool drawnRight = fish->spriteR->flipX() == (fish->transform().localScale().x < 0.0f);
        // No flip and a positive scale compare false with false, which gives right; one mirror
        // alone gives left, and both together give right again.
        EXPECT_EQ(drawnRight, dx > 0.0f) << fish->fishName << " at x " << x;
        ++checked;
    }
    // Fish that barely moved were skipped above, so this keeps the loop from passing with hardly a
    // fish compared.
    EXPECT_GT(checked, 40);
}

}  // namespace

namespace {

TEST(ZonesAtStart, TheZonesTheSavedLineReachesAreOnFromTheFirstFrame) {
    for (const auto& [level, kelpOn] : {std::pair{-1, false}, std::pair{40, true}}) {
        // The scene is held back from starting so that the saved level is in the preferences
        // before the zones are first set up.
        GameScene s{{.start = false}};
        Engine::Preferences::SetInt("numLength", level);
        s.Start();
        FishZone* kelp = nullptr;
        for (FishZone* zone : s.parts.zones->listOfZones)
            if (zone->minDepth > 30.0f && zone->minDepth <= 50.0f) kelp = zone;
        ASSERT_NE(kelp, nullptr);
        EXPECT_EQ(kelp->gameObject().activeSelf(), kelpOn) << "line level " << level;
    }
}

}  // namespace
