/*
 * Drives fish through a headless game frame by frame and checks how they face, swim, turn, stop
 * once hooked and tilt upward. A test builds its fish with MakeFish; the swimming tests then call
 * Patrol, which runs the start-up frame, places the fish and begins its first leg. Facing is read
 * from the sign of the x scale, so a change of sign marks the end of a leg. Frame counts become
 * seconds through kFrame, with slack for a turn that falls a frame early or late.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadlessGame.h"
#include "fish/FishScript.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

using namespace Engine;
using Category = FishScript::FishCategory;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FishBehaviourTest : public ::testing::Test {
protected:
    FishScript& MakeFish(Category category, float rotation = 0.0f) {
        GameObject* object = game.scene().CreateObject("fish");
        object->transform().SetLocalRotation(rotation);
        auto* body = object->AddComponent<Rigidbody2D>();
        // No gravity and a frozen body, so the movement measured comes from the fish's script.
        body->gravityScale = 0.0f;
        body->constraints = kFreezeAll;
        auto* fish = object->AddComponent<FishScript>();
        fish->fishCategory = category;
        return *fish;
    }

    // Lets the fish run its start-up, then sends it patrolling from `at`, first towards `direction`.
    void Patrol(FishScript& fish, Vec3 at, const std::string& direction) {
        game.Frames(1);
        fish.transform().SetPosition(at);
        // The draw is fixed instead of left to chance: 0 gives right, 99 gives left.
        // SetRandomProperty must follow, since it turns the draw into a direction and a scale.
        fish.randomDirection = direction == "right" ? 0 : 99;
        fish.SetRandomProperty();
        fish.StartPatrol();
    }

    // Right is the mirrored side: x scale -0.55, against 0.55 for left.
    static bool FacesRight(const FishScript& fish) { return fish.transform().localScale().x < 0.0f; }

    HeadlessGame game;
};

TEST_F(FishBehaviourTest, TheDirectionDrawPicksTheFirstFacing) {
    struct Case {
        int draw;
        const char* direction;
        float scaleX;
    };
    // 50 and 51 sit on either side of the split, so a boundary moved by one fails here.
    const Case cases[] = {{0, "right", -0.55f}, {50, "right", -0.55f}, {51, "left", 0.55f}, {99, "left", 0.55f}};
    FishScript& fish = MakeFish(Category::REGULAR);
    for (const Case& c : cases) {
        fish.randomDirection = c.draw;
        fish.SetRandomProperty();
        EXPECT_EQ(fish.direction, c.direction) << c.draw;
        EXPECT_EQ(fish.transform().localScale(), (Vec3{c.scaleX, 0.55f, 0.0f})) << c.draw;
    }
}

TEST_F(FishBehaviourTest, ALegLastsTheCategorysDurationAtItsSpeed) {
    struct Case {
        Category category;
        float speed;
        float duration;
    };
    // The distances that follow are 2 × 3.5 = 7 m for a regular fish and 3.5 × 3 = 10.5 m for a
    // rare one.
    const Case cases[] = {{Category::REGULAR, 2.0f, 3.5f}, {Category::RARE, 3.5f, 3.0f}};
    for (const Case& c : cases) {
        // Turned a quarter, the fish's "right" is the world's up, so no side of the water cuts the leg.
        FishScript& fish = MakeFish(c.category, 90.0f);
        // These values fit neither category, so the test fails if they survive until the patrol.
        fish.initSpeed = 9.0f;
        fish.duration = 9.0f;
        Patrol(fish, {0.0f, 0.0f, 0.0f}, "right");
        EXPECT_FLOAT_EQ(fish.initSpeed, c.speed) << "whatever the template said";
        int frames = 0;
        // The cap of 1000 frames, about 16.7 s, keeps a fish that never turns from hanging the
        // test.
        while (FacesRight(fish) && frames < 1000) {
            game.Frames(1);
            ++frames;
        }
        const float travelled = fish.transform().position().y;
        EXPECT_NEAR(frames * kFrame, c.duration, 2.0f * kFrame) << static_cast<int>(c.category);
        EXPECT_NEAR(travelled, c.speed * c.duration, 2.0f * c.speed * kFrame) << static_cast<int>(c.category);
        EXPECT_NEAR(fish.transform().position().x, 0.0f, 1e-4f);
        game.scene().Destroy(&fish.gameObject());
    }
}

TEST_F(FishBehaviourTest, AFishTurnsBackOnceItSwimsPastFourMetresFromTheMiddle) {
    FishScript& fish = MakeFish(Category::REGULAR);
    Patrol(fish, {0.0f, -5.0f, 0.0f}, "right");
    float farthest = 0.0f;
    int frames = 0;
    while (FacesRight(fish) && frames < 1000) {
        game.Frames(1);
        ++frames;
        farthest = std::max(farthest, fish.transform().position().x);
    }
    EXPECT_NEAR(frames * kFrame, 2.0f, 1.5f * kFrame) << "4 m at 2 m/s, not the whole 3.5 s leg";
    // One step is 2 / 60 = 0.033 m, and the fish may be that far past the side when it turns.
    EXPECT_LE(farthest, 4.0f + 2.0f * kFrame + 1e-4f);
    const float turned = fish.transform().position().x;
    game.Frames(30);
    EXPECT_NEAR(fish.transform().position().x, turned - 30 * 2.0f * kFrame, 1e-3f) << "and swims left";
    EXPECT_FALSE(FacesRight(fish));
}

TEST_F(FishBehaviourTest, AFishPastASideSwimsBackInWithoutStallingTheFrame) {
    FishScript& fish = MakeFish(Category::REGULAR);
    Patrol(fish, {5.0f, -5.0f, 0.0f}, "right");
    game.Frames(60);
    // 60 frames at 2 m/s lead from 5 to 3; the slack of 0.1 m is three frames of swimming.
    EXPECT_NEAR(fish.transform().position().x, 5.0f - 60 * 2.0f * kFrame, 0.1f);
}

TEST_F(FishBehaviourTest, AHookedFishTakesNoFurtherPatrolStep) {
    FishScript& fish = MakeFish(Category::REGULAR);
    Patrol(fish, {0.0f, -5.0f, 0.0f}, "left");
    game.Frames(30);
    const Vec3 hooked = fish.transform().position();
    ASSERT_LT(hooked.x, -0.9f) << "in the middle of its first leg";
    fish.baited = true;
    game.Frames(60);
    EXPECT_EQ(fish.transform().position(), hooked);
    EXPECT_FALSE(fish.patrolling());
    EXPECT_EQ(game.scene().scheduler().RunningCount(), 0u);
}

TEST_F(FishBehaviourTest, AHookedRareFishHidesItsShineAndOneWithoutAShineIsFine) {
    FishScript& shining = MakeFish(Category::RARE);
    GameObject* shine = game.scene().CreateObject("shine", &shining.transform());
    shining.shine = shine;
    FishScript& plain = MakeFish(Category::RARE);
    FishScript& regular = MakeFish(Category::REGULAR);
    GameObject* regularChild = game.scene().CreateObject("fin", &regular.transform());
    game.Frames(2);
    EXPECT_TRUE(shine->activeSelf()) << "shines while it swims";
    shining.baited = plain.baited = regular.baited = true;
    game.Frames(1);
    EXPECT_FALSE(shine->activeSelf());
    // Assigned after the fish was hooked, so the next frame would hide it if the category were not
    // checked.
    regular.shine = regularChild;
    game.Frames(1);
    EXPECT_TRUE(regularChild->activeSelf()) << "only rare fish hide their shine";
    EXPECT_TRUE(plain.gameObject().activeSelf());
}

TEST_F(FishBehaviourTest, SetUpwardTurnsByTheFacingAndLeavesCrabsUpright) {
    struct Case {
        const char* name;
        const char* direction;
        float turn;
    };
    const Case cases[] = {
        {"nemo", "left", 90.0f},  {"nemo", "right", -90.0f}, {"nemo", "up", -90.0f},     {"nemo", "down", 90.0f},
        {"nemo", "still", 0.0f},  {"crab", "left", 0.0f},    {"yellowcrab", "right", 0.0f},
    };
    FishScript& fish = MakeFish(Category::REGULAR);
    for (const Case& c : cases) {
        // Reset for each case because the turn is added to the current rotation. Starting at 10
        // tells adding from overwriting: "left" must give 100, not 90.
        fish.transform().SetLocalRotation(10.0f);
        fish.fishName = c.name;
        fish.direction = c.direction;
        fish.setUpward();
        EXPECT_FLOAT_EQ(fish.transform().rotation(), 10.0f + c.turn) << c.name << " " << c.direction;
    }
}

}  // namespace
