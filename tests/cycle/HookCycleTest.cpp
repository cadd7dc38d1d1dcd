/*
 * These tests play whole casts in a simulated game scene: the swinging bar is stopped, the hook
 * goes from idle through throwing and caughting, and the surface returns it to idle. A fresh
 * GameScene per test owns the hook, bar and bait, and the tests move it on with RunUntil, Frames
 * or Seconds, reading game time from Time::time(). The angle passed to StopBarAt decides the
 * bonus, so most tests use 80 degrees, a miss that leaves the line at its plain 30 m. Some tests
 * write hook or bait fields directly to reach a stage without playing up to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/GameScene.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "economy/DataManager.h"
#include "platform/drawing/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"
#include "platform/scene/Time.h"

using namespace Engine;

namespace {

class HookCycleTest : public ::testing::Test {
protected:
    GameScene s;
    // Reads the hook afresh on each call, so a RunUntil lambda sees the state of the current frame
    // and not the one at the time it was created.
    bool State(const char* state) { return s.hook().HOOK_STATE == state; }
};

TEST_F(HookCycleTest, AGoodCastSinksFiveMetresDeeperAndTheSurfaceDropsTheBonus) {
    ASSERT_FLOAT_EQ(s.hook().depth, -30.0f) << "a fresh game has a 30 m line";
    // Twenty degrees lies in the good band, beyond 15 and within 30, which adds 5 m. Depth is a y
    // coordinate below the surface, so a longer line is a smaller number: -30 - 5 = -35.
    s.StopBarAt(20.0f);
    EXPECT_FLOAT_EQ(s.hook().depth, -35.0f);
    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    EXPECT_LE(s.hook().transform().position().y, -35.0f);
    // The hook moves in fixed steps and can pass the target by part of one. At the slowest braked
    // speed of 20 m/s that part is at most 20 times the step length; the extra millimetre absorbs
    // float rounding.
    EXPECT_GT(s.hook().transform().position().y, -35.0f - 20.0f * Time::fixedDeltaTime() - 1e-3f)
        << "arrives slowly, at most one braked step past the target";
    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }));
    // The bonus belongs to one cast. Depth and both speeds must be back at their starting values
    // here, or each cast would inherit the length and braking of the one before.
    EXPECT_FLOAT_EQ(s.hook().depth, -30.0f);
    EXPECT_FLOAT_EQ(s.hook().speed, 15.0f);
    EXPECT_FLOAT_EQ(s.hook().caughtspeed, s.hook().initialCaught);
    // The whole position is compared, x and z included, so neither sideways movement nor an
    // overshoot at the surface may carry over into the next cast.
    EXPECT_EQ(s.hook().transform().position(), (Vec3{0.0f, 0.0f, -0.2130866f}));
}

TEST_F(HookCycleTest, TheHookWaitsHalfASecondAtTheBottom) {
    s.StopBarAt(80.0f);
    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    const double reached = Time::time();
    // Taken in the frame that enters caughting. The hook rests at this height, so the first frame
    // with a larger y marks the end of the wait.
    const float bottom = s.hook().transform().position().y;
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().transform().position().y > bottom; }));
    // Both ends of the wait are noticed only on frame boundaries, hence a tolerance of one and a
    // half frames at 60 frames a second.
    EXPECT_NEAR(Time::time() - reached, 0.5, 1.5 / 60.0);
}

TEST_F(HookCycleTest, TheDescentBrakesByDistanceAndNeverBelowTwenty) {
    struct Case {
        float distance;
        float speed;
        float expected;
    };
    // From 80 m/s the hook is down to 65 at 200 m, 55 at 150 m, 45 at 100 m and 30 at 50 m.
    // Exactly 20 m changes nothing, while 19 m gives 25. The current speed matters too: at 10 m,
    // 60 drops to 20 but 49 is left alone.
    const Case cases[] = {
        {250.0f, 80.0f, 80.0f}, {200.0f, 80.0f, 65.0f}, {150.0f, 80.0f, 55.0f}, {100.0f, 80.0f, 45.0f},
        {50.0f, 80.0f, 30.0f},  {20.0f, 80.0f, 80.0f},  {19.0f, 80.0f, 25.0f},  {10.0f, 60.0f, 20.0f},
        {10.0f, 49.0f, 49.0f},
    };
    MoveScript& hook = s.hook();
    // The braking step is called directly, with no frames run in between, so the state and the
    // flag it depends on have to be set by hand.
    hook.HOOK_STATE = "throwing";
    hook.isSlowDownHook = true;
    for (const Case& c : cases) {
        hook.tempHookDistanceToTarget = c.distance;
        // slowDownHook changes the speed in place, so every case has to write its own starting
        // value.
        hook.speed = c.speed;
        hook.slowDownHook();
        EXPECT_FLOAT_EQ(hook.speed, c.expected) << c.distance << " m at " << c.speed << " m/s";
    }
    hook.HOOK_STATE = "idle";
    hook.speed = 80.0f;
    // Ten metres was near enough to cut 60 m/s to 20 in the table, so with the state back at idle
    // it is not the distance that leaves 80 unchanged.
    hook.tempHookDistanceToTarget = 10.0f;
    hook.slowDownHook();
    EXPECT_FLOAT_EQ(hook.speed, 80.0f) << "only while throwing";
}

TEST_F(HookCycleTest, AFullHookBrakesWaitsAFifthOfASecondThenPulls) {
    s.StopBarAt(80.0f);
    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    s.bait().catchCount = s.bait().maxCatch;  // full from the bottom
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().timeOut; }));
    // A known starting speed makes one frame's braking measurable: 1.5 - 0.3 = 1.2. Four more
    // frames then bring it to a stop.
    s.hook().caughtspeed = 1.5f;
    s.game.Frames(1);
    EXPECT_FLOAT_EQ(s.hook().caughtspeed, 1.2f) << "brakes by 0.3 a frame";
    // The comparison is exact, so the brake has to end on zero itself; repeated float subtraction
    // of 0.3 could otherwise step past it.
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().caughtspeed == 0.0f; }, 1.0));
    const double stopped = Time::time();
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().alreadyWait; }, 1.0));
    EXPECT_NEAR(Time::time() - stopped, 0.2, 1.5 / 60.0);
    // Read here and not assumed to be zero, because the check needs only the gain of a single
    // frame.
    const float before = s.hook().caughtspeed;
    s.game.Frames(1);
    EXPECT_FLOAT_EQ(s.hook().caughtspeed, before + 2.0f) << "then accelerates by 2 a frame";
    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }, 10.0));
}

TEST_F(HookCycleTest, TheSurfaceReleasesJointedBodiesHeavilyAndUpwards) {
    // A body built by hand and tied to the bait stands in for a caught fish, so the test can
    // follow it after the hook has let go.
    GameObject* fish = s.game.scene().CreateObject("fish");
    fish->transform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* body = fish->AddComponent<Rigidbody2D>();
    fish->AddComponent<CircleCollider2D>()->radius = 0.1f;
    GameObject* bait = s.game.scene().FindWithTag("Bait");
    auto* joint = bait->AddComponent<HingeJoint2D>();
    joint->SetConnectedBody(body);

    s.StopBarAt(80.0f);
    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }));
    // The joint must drop its body at the surface; while it is still connected, the impulse would
    // pull against the bait.
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_FLOAT_EQ(body->gravityScale, 10.0f);
    s.game.Frames(2);
    // An impulse of 300 on a 1 kg body; Box2D caps a body at 2 m per step (100 m/s).
    EXPECT_GT(body->velocity().y, 50.0f);
}

TEST_F(HookCycleTest, TheBarGradesItsAngle) {
    // The expected words come from the same localization service as the label, so the test does
    // not depend on the language in use.
    auto* words = Oru::Localization::LocalizationService::Instance();
    const std::string perfect = words->GetTextByKey("PERFECT") + " +20m";
    const std::string good = words->GetTextByKey("GOOD") + " +5m";
    // A stop outside the arc says so: a miss is no longer a blank.
    const std::string miss = words->GetTextByKey("MISS");
    struct Case {
        float degrees;
        std::string text;
        float depth;
    };
    // Both limits are inclusive and the sign does not matter: 15 is still perfect, 15.01 is good,
    // 30 is good and 30.5 is a miss. 300 degrees is the same direction as -60, and 269 the same as
    // -91, so both lie outside the arc.
    const Case cases[] = {
        {15.0f, perfect, -50.0f}, {-15.0f, perfect, -50.0f}, {15.01f, good, -35.0f},
        {-30.0f, good, -35.0f},   {30.0f, good, -35.0f},     {30.5f, miss, -30.0f},
        {-30.5f, miss, -30.0f},   {300.0f, miss, -30.0f},    {269.0f, miss, -30.0f},
    };
    auto* label = s.bar().textBar->GetComponent<UI::Text>();
    for (const Case& c : cases) {
        // No surface comes between the cases to remove the bonus, so the depth is reset by hand;
        // otherwise two perfect stops would add up to -70.
        s.hook().depth = -30.0f;
        s.StopBarAt(c.degrees);
        EXPECT_EQ(label->text(), c.text) << c.degrees;
        EXPECT_TRUE(s.bar().textBar->activeSelf());
        EXPECT_FLOAT_EQ(s.hook().depth, c.depth) << c.degrees;
    }
}

TEST_F(HookCycleTest, TheThrowWaitsForTheAnglersClipAndEveryStopCountsACast) {
    ASSERT_NE(s.bar().moveScript, nullptr) << "the bar finds the hook by its tag";
    s.StopBarAt(80.0f);
    EXPECT_EQ(DataManager::Instance()->CatchCount(), 1) << "counted at the stop, before the throw";
    const double stopped = Time::time();
    ASSERT_TRUE(s.RunUntil([&] { return State("throwing"); }));
    const float clip = s.hook().character->GetComponent<Animator>()->ClipLength("CharacterThrowing");
    EXPECT_NEAR(Time::time() - stopped, clip, 1.5 / 60.0);

    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }));
    // Reaching idle does not by itself mean that the bar is swinging again, and the second cast
    // has to start from a swinging bar.
    ASSERT_TRUE(s.RunUntil([&] { return s.bar().rotate; }));
    // With the Animator gone there is no clip to measure, so the throw falls back to a fixed half
    // second. The frame after it gives the removal time to take effect before the stop.
    s.game.scene().Destroy(s.hook().character->GetComponent<Animator>());
    s.game.Frames(1);
    s.StopBarAt(80.0f);
    EXPECT_EQ(DataManager::Instance()->CatchCount(), 2);
    const double again = Time::time();
    ASSERT_TRUE(s.RunUntil([&] { return State("throwing"); }));
    EXPECT_NEAR(Time::time() - again, 0.5, 1.5 / 60.0) << "without a throw clip";
}

TEST_F(HookCycleTest, ATapCastsAndTheNextCastIsPossibleAfterTheSurface) {
    const float swingBefore = s.bar().transform().localRotation();
    s.game.Frames(10);
    EXPECT_NE(s.bar().transform().localRotation(), swingBefore) << "the bar swings while idle";

    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return State("throwing"); }, 2.0));
    EXPECT_FALSE(s.bar().rotate);
    const double cast = Time::time();
    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    // Both values are negative, so at or below the target reads as less than or equal.
    EXPECT_LE(s.hook().transform().position().y, s.hook().depth);
    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }));
    const double cycle = Time::time() - cast;
    // The tap lands wherever the bar happens to be, so the line may be 30, 35 or 50 m long. The
    // bounds are wide enough for all three.
    EXPECT_GT(cycle, 6.0);
    EXPECT_LT(cycle, 15.0);
    ASSERT_TRUE(s.CollectPayout());
    s.game.Frames(2);
    EXPECT_TRUE(s.bar().rotate);
    EXPECT_TRUE(s.bar().ui->activeSelf());
    // Two readings five frames apart show that the bar really moves, which the rotate flag alone
    // does not.
    const float frozen = s.bar().transform().localRotation();
    s.game.Frames(5);
    EXPECT_NE(s.bar().transform().localRotation(), frozen) << "swings again";
    s.Tap();
    EXPECT_TRUE(s.RunUntil([&] { return State("throwing"); }, 2.0)) << "and casts again";
}

TEST_F(HookCycleTest, SpaceTapsTheCastingControl) {
    s.game.runtime().QueueInput({{Time::unscaledTime(), ScriptedInput::Kind::KeyDown, 0, {}, Key::Space},
                                 {Time::unscaledTime() + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, Key::Space}});
    s.game.Frames(3);
    EXPECT_FALSE(s.bar().rotate);
    // The cast is counted when the bar stops, so the count is already 1 after three frames, long
    // before the throw clip has ended.
    EXPECT_EQ(DataManager::Instance()->CatchCount(), 1);
}

}  // namespace

namespace {

TEST_F(HookCycleTest, TheAmbientSoundsFollowTheCycle) {
    RotatingBar& bar = s.bar();
    // The order is river, underwater, reel line, the same in every expected triple below.
    auto playing = [&] {
        return std::vector<bool>{bar.source->isPlaying(), bar.sourceUnder->isPlaying(), bar.sourceLine->isPlaying()};
    };
    using V = std::vector<bool>;
    EXPECT_EQ(playing(), (V{true, false, false})) << "idle: the river";

    s.StopBarAt(80.0f);
    s.game.Seconds(0.75);  // the throw clip is longer than the river's 0.7 s fade
    EXPECT_FALSE(bar.source->isPlaying()) << "the river stops 0.7 s after the stop";
    ASSERT_TRUE(s.RunUntil([&] { return State("throwing"); }));
    EXPECT_EQ(playing(), (V{false, true, true})) << "throw: underwater and the reel line";
    EXPECT_TRUE(bar.sourceSplash->isPlaying());

    ASSERT_TRUE(s.RunUntil([&] { return State("caughting"); }));
    // The state changes first and the sound may follow within the next frame.
    s.game.Frames(1);
    EXPECT_FALSE(bar.sourceLine->isPlaying()) << "the line stops at the bottom";
    ASSERT_TRUE(s.RunUntil([&] { return State("idle"); }));
    EXPECT_EQ(playing(), (V{true, false, false})) << "surface: the river again";
}

TEST_F(HookCycleTest, LinesLongerThanTheZoneLayoutStretchTheZones) {
    GameObject* zones = s.game.scene().CreateObject("zones");
    s.hook().fishZone = zones;
    s.hook().depth = -240.0f;
    // The argument is in metres and lengthens the line: -240 becomes -245, which leaves the scale
    // at 1. Twenty more make -265, and the y scale then becomes the line length itself, 265, not a
    // ratio to the old layout.
    s.hook().addLengthByRotatingBar(5);
    EXPECT_FLOAT_EQ(zones->transform().localScale().y, 1.0f) << "245 m still fits";
    s.hook().addLengthByRotatingBar(20);
    EXPECT_FLOAT_EQ(zones->transform().localScale().y, 265.0f);
}

}  // namespace
