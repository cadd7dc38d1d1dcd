/*
 * Checks where, when and how many fish are spawned, by depth zones and by the band spawner, using
 * bare template objects whose names reveal which template was drawn. Zones and spawners are
 * configured after their component is added but before the first frame, because that frame does
 * the spawning. Objects passed to Destroy go away with the next frame, so tests run one before
 * they count again or build the next case. Draws and positions are random, so the tests assert
 * counts, sets of kinds and ranges instead of exact results.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "fish/FishController.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"

using namespace Engine;

namespace {

// Zones and the band spawner over stand-in templates "A", "B" and "C" (bare objects named after
// them); a zone's counts are scaled by factors of 1 unless a test sets others.
class SpawningTest : public ::testing::Test {
protected:
    // The template registry outlives a test, so the destructor takes out again what is registered
    // here.
    SpawningTest() {
        for (const char* name : {"A", "B", "C"}) Templates::Register(Template(name), [](GameObject&) {});
    }
    ~SpawningTest() override {
        for (const char* name : {"A", "B", "C"}) Templates::Unregister(Template(name));
    }
    // The prefix keeps these names apart from other registered templates, and KindOf relies on its
    // length to find the letter behind it.
    static std::string Template(const std::string& name) { return "spawning-test-" + name; }
    static std::vector<std::string> Templates(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& n : names) out.push_back(Template(n));
        return out;
    }
    static std::string KindOf(const GameObject& fish) {
        const std::string& name = fish.name();  // "spawning-test-A(Clone)"
        return name.substr(Template("").size(), 1);
    }

    // Depths are positive metres while world y runs downwards: a zone from 10 to 20 spawns between
    // y -10 and -20. The object is switched off before the zone is added, so a zone made inactive
    // does not spawn until something activates it.
    FishZone& MakeZone(float minDepth, float maxDepth, bool active = true, Transform* parent = nullptr) {
        GameObject* object = game.scene().CreateObject("zone", parent);
        object->SetActive(active);
        auto* zone = object->AddComponent<FishZone>();
        zone->minDepth = minDepth;
        zone->maxDepth = maxDepth;
        zone->fishList = Templates({"A"});
        zone->fishListRare = Templates({"B"});
        return *zone;
    }
    // Counts living fish by template letter. Spawned can hold references to destroyed fish, and a
    // fish queued for destruction still exists until the frame ends, so both are left out. A kind
    // with no fish has no entry at all, which is why an expected map omits it instead of listing
    // 0.
    static std::map<std::string, int> Census(const FishZone& zone) {
        std::map<std::string, int> kinds;
        for (const auto& fish : zone.Spawned)
            if (fish && !fish->destroyQueued()) ++kinds[KindOf(*fish)];
        return kinds;
    }

    HeadlessGame game;
};

TEST_F(SpawningTest, CountsAreScaledOnceAndKeptOnEveryRespawn) {
    FishZone& zone = MakeZone(10.0f, 20.0f);
    zone.fishNumberFactor = 1.5f;
    zone.fishRareNumFactor = 0.4f;
    game.Frames(1);
    const std::map<std::string, int> expected{{"A", 30}};
    EXPECT_EQ(Census(zone), expected) << "20 × 1.5 regular, 2 × 0.4 = 0.8 truncated to no rare";
    // Scaling again on a respawn would show at once: 30 × 1.5 would give 45 regular fish.
    for (int i = 0; i < 2; ++i) {
        zone.Respawn();
        game.Frames(1);
        EXPECT_EQ(Census(zone), expected) << "respawn " << i;
    }
    EXPECT_EQ(zone.fishNumber, 30);
    EXPECT_EQ(zone.fishRareNumber, 0);
}

TEST_F(SpawningTest, TheLastTemplateOfALongerListIsNeverDrawn) {
    struct Case {
        std::vector<std::string> regular;
        std::vector<std::string> rare;
        std::set<std::string> drawn;
    };
    // A list of one is drawn from; a longer one gives up its last entry. In the third case "C"
    // comes from the regular list and "A" and "B" from the rare one, while the fourth never sees
    // "B".
    const Case cases[] = {
        {{"A", "B", "C"}, {}, {"A", "B"}},
        {{"A"}, {}, {"A"}},
        {{"C"}, {"A", "B", "C"}, {"A", "B", "C"}},
        {{"A"}, {"C", "B"}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        FishZone& zone = MakeZone(10.0f, 20.0f);
        zone.fishList = Templates(c.regular);
        zone.fishListRare = Templates(c.rare);
        // With 200 draws from at most two eligible templates, missing one by chance is practically
        // impossible.
        zone.fishNumber = 200;
        zone.fishRareNumber = 200;
        game.Frames(1);
        std::set<std::string> drawn;
        for (const auto& [kind, count] : Census(zone)) drawn.insert(kind);
        EXPECT_EQ(drawn, c.drawn) << c.regular.size() << " regular, " << c.rare.size() << " rare";
        for (const auto& fish : zone.Spawned) {
            const Vec3 at = fish->transform().position();
            EXPECT_TRUE(at.x >= -2.0f && at.x <= 2.0f && at.y >= -20.0f && at.y <= -10.0f) << at.x << ", " << at.y;
            EXPECT_EQ(fish->transform().parent(), &zone.transform());
        }
        game.scene().Destroy(&zone.gameObject());
        game.Frames(1);
    }
}

TEST_F(SpawningTest, ACastSwitchesOnTheZonesItReachesAndLeavesTheOthers) {
    GameObject* holder = game.scene().CreateObject("zones");
    auto* activator = holder->AddComponent<FishZoneActivator>();
    FishZone& near = MakeZone(10.0f, 20.0f);
    // Only minDepth decides here: a cast to -35 reaches the zone starting at 35 but not the one at
    // 36.
    for (float depth : {35.0f, 36.0f, 60.0f}) activator->listOfZones.push_back(&MakeZone(depth, depth + 10.0f, false));
    // Put in front so that the list runs from shallow to deep and index 1 is the zone at 35 m.
    activator->listOfZones.insert(activator->listOfZones.begin(), &near);
    game.Frames(1);
    ASSERT_EQ(FishZoneActivator::instance, activator);
    // A copy of the references, not of the fish, so the later comparison fails if even one fish
    // was replaced.
    const std::vector<Ref<GameObject>> before = near.Spawned;

    activator->ActivateZones(-35.0f);
    game.Frames(1);
    std::vector<bool> on;
    for (FishZone* zone : activator->listOfZones) on.push_back(zone->gameObject().activeSelf());
    EXPECT_EQ(on, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Census(*activator->listOfZones[1]).at("A"), 20) << "a zone switched on spawns on its first frame";
    EXPECT_EQ(near.Spawned, before) << "a zone already on is not respawned";
}

TEST_F(SpawningTest, OnlyActiveZonesRespawnAndEachKeepsOneSet) {
    GameObject* holder = game.scene().CreateObject("zones");
    auto* activator = holder->AddComponent<FishZoneActivator>();
    FishZone& active = MakeZone(10.0f, 20.0f);
    FishZone& off = MakeZone(30.0f, 40.0f, false);
    FishZone& late = MakeZone(50.0f, 60.0f, false);
    activator->listOfZones = {&active, &off, &late};
    game.Frames(1);
    const std::vector<Ref<GameObject>> first = active.Spawned;

    // No frame runs between switching on and respawning, so the zone's first-frame spawn is still
    // due when RespawnActiveZones reaches it. Doing both would leave 40 and 4 fish.
    late.gameObject().SetActive(true);
    activator->RespawnActiveZones();
    game.Frames(1);
    // The references turn false once their objects are gone, so the copied list can be checked
    // after the respawn.
    for (const auto& fish : first) EXPECT_FALSE(fish) << "the old set is destroyed";
    const std::map<std::string, int> one{{"A", 20}, {"B", 2}};
    EXPECT_EQ(Census(active), one);
    EXPECT_TRUE(off.Spawned.empty());
    EXPECT_EQ(Census(late), one) << "switched on in the same frame: spawned once, not twice";
}

TEST_F(SpawningTest, AStretchedZoneContainerLeavesTheFishAsTheyAre) {
    GameObject* container = game.scene().CreateObject("container");
    FishZone& zone = MakeZone(100.0f, 120.0f, true, &container->transform());
    game.Frames(1);
    GameObject& fish = *zone.Spawned.front();
    fish.transform().SetLocalScale({0.55f, 0.55f, 0.0f});
    const Vec3 at = fish.transform().position();

    // Without compensation the fish would inherit the stretch: 0.55 × 300 = 165 in height, and its
    // depth would move as well.
    container->transform().SetLocalScale({1.0f, 300.0f, 1.0f});
    game.Frames(1);
    EXPECT_NEAR(fish.transform().lossyScale().y, 0.55f, 1e-5f);
    EXPECT_NEAR(fish.transform().position().y, at.y, 1e-3f);
    zone.Respawn();
    // Read without a frame in between, so new fish need the right world depth under the stretched
    // container as soon as they are created. The bounds leave a millimetre for rounding.
    for (const auto& spawned : zone.Spawned) {
        const float y = spawned->transform().position().y;
        EXPECT_TRUE(y >= -120.001f && y <= -99.999f) << y;
    }
}

class BandSpawnerTest : public SpawningTest {
protected:
    // Fills every pool of every band with one template, so whichever pool an iteration picks has
    // something to create.
    FishController& MakeSpawner(int qty, float maxY = -3.0f) {
        auto* spawner = game.scene().CreateObject("bands")->AddComponent<FishController>();
        spawner->qty = qty;
        spawner->maxY = maxY;
        for (auto* pool : {&spawner->Normal30, &spawner->Normal40, &spawner->Normal50, &spawner->Normal60,
                           &spawner->Normal70})
            *pool = Templates({"A"});
        for (auto* pool : {&spawner->Rare30, &spawner->Rare40, &spawner->Rare50, &spawner->Rare60, &spawner->Rare70})
            *pool = Templates({"B"});
        for (auto* pool : {&spawner->Shiny30, &spawner->Shiny40, &spawner->Shiny50, &spawner->Shiny60,
                           &spawner->Shiny70})
            *pool = Templates({"C"});
        return *spawner;
    }
};

TEST_F(BandSpawnerTest, AtMostTheFirstHundredAndOneIterationsCreateFish) {
    struct Case {
        int qty;
        size_t created;
    };
    const Case cases[] = {{0, 0}, {50, 50}, {101, 101}, {900, 101}};
    for (const Case& c : cases) {
        FishController& spawner = MakeSpawner(c.qty);
        game.Frames(1);
        EXPECT_EQ(spawner.Spawned.size(), c.created) << c.qty;
        game.scene().Destroy(&spawner.gameObject());
        // The fish have no parent, so destroying the spawner does not remove them. Reading its
        // list here is still valid because the spawner itself only goes with the next frame.
        for (auto& fish : spawner.Spawned) game.scene().Destroy(fish.Get());
        game.Frames(1);
    }
}

TEST_F(BandSpawnerTest, EachIterationLiesInItsBandAndTheFirstAtTenMetres) {
    struct Band {
        int last;
        float offset;
    };
    // Each row holds the last iteration of a band and the depth added to it. With maxY -3,
    // iteration 50 lies between -3 × 50 - 20 = -170 and -1 × 50 - 20 = -70.
    const Band bands[] = {{30, 10.0f}, {40, 15.0f}, {50, 20.0f}, {60, 25.0f}, {100, 30.0f}};
    for (float maxY : {-3.0f, -40.0f}) {
        FishController& spawner = MakeSpawner(101, maxY);
        game.Frames(1);
        ASSERT_EQ(spawner.Spawned.size(), 101u);
        // Iteration 0 multiplies the random part by zero, so only the offset of 10 remains
        // whatever maxY is.
        EXPECT_FLOAT_EQ(spawner.Spawned[0]->transform().position().y, -10.0f) << maxY;
        EXPECT_EQ(spawner.Spawned[0]->transform().parent(), nullptr);
        for (int i = 1; i <= 100; ++i) {
            float offset = 0.0f;
            // The bands are in rising order, so the first whose last iteration is not below i is
            // the right one.
            for (const Band& band : bands)
                if (i <= band.last) {
                    offset = band.offset;
                    break;
                }
            const float y = spawner.Spawned[static_cast<size_t>(i)]->transform().position().y;
            EXPECT_TRUE(y >= maxY * i - offset - 1e-3f && y <= -1.0f * i - offset + 1e-3f) << i << ": " << y;
        }
        game.scene().Destroy(&spawner.gameObject());
        for (auto& fish : spawner.Spawned) game.scene().Destroy(fish.Get());
        game.Frames(1);
    }
}

TEST_F(BandSpawnerTest, ASecondSpawnerKeepsItsFishButNotItself) {
    FishController& first = MakeSpawner(10);
    game.Frames(1);
    FishController& second = MakeSpawner(10);
    // Taken before the frame in which the second spawner removes itself; after it, the plain
    // reference dangles and only this one may be asked.
    const Ref<FishController> secondRef(&second);
    game.Frames(1);
    EXPECT_EQ(FishController::instance, &first);
    EXPECT_FALSE(secondRef) << "it removed itself";
    EXPECT_EQ(game.scene().FindObjectsOfType<FishController>().size(), 1u);
    int clones = 0;
    for (const auto& object : game.scene().objects()) clones += object->name().find("(Clone)") != std::string::npos;
    // 10 from each spawner: the second has already spawned, or still spawns, although it does not
    // stay.
    EXPECT_EQ(clones, 20);
}

TEST_F(BandSpawnerTest, CleaningTheUnreachedWaterDestroysOnlyDeeperFish) {
    FishController& spawner = MakeSpawner(101);
    game.Frames(1);
    spawner.CleanTheUnreachedZone(-60.0f);
    game.Frames(1);
    spawner.CleanTheUnreachedZone(-60.0f);  // entries of destroyed fish are passed over
    ASSERT_EQ(spawner.Spawned.size(), 101u) << "entries stay";
    for (const auto& fish : spawner.Spawned) {
        if (fish) {
            EXPECT_GE(fish->transform().position().y, -60.0f);
        }
    }
    EXPECT_TRUE(spawner.Spawned[0]) << "the first lies at 10 m";
    // Iteration 100 lies at -1 × 100 - 30 = -130 or deeper, so it is below the limit of -60 on any
    // draw.
    EXPECT_FALSE(spawner.Spawned[100]) << "the last lies deeper than 100 m";
}

}  // namespace
