/*
 * Exercises routines (coroutines started on a component), delayed calls by name, Ref handles and
 * the wall clock. The fixture holds a headless game with one host. A test starts work on that
 * host, advances the game by frames or seconds, and then reads the counters or frame numbers which
 * that work wrote through references. Those references lead to locals of the test, so a routine
 * must have ended or been stopped before frames run on past their lifetime. The last two suites do
 * without the fixture: one ends frames on a bare scene by hand, the other changes static clock
 * state and puts it back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/HeadlessGame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

using namespace Engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
public:
    // Members are initialised in declaration order, and the scene comes from the game and the host
    // from the scene, so this order must stay. They are public because the stop lambdas below
    // reach them through a RoutineTest&, which protected access from a derived test would not
    // allow.
    HeadlessGame game;
    Scene& scene = game.scene();
    Host* host = scene.CreateObject("host")->AddComponent<Host>();
};

// The optional stays empty until the wait is over, so it tells both whether and when the routine
// ended. It is held by reference and must outlive the routine.
Routine WaitThenMark(double seconds, std::optional<int64_t>& endedOnFrame) {
    co_await WaitForSeconds{seconds};
    endedOnFrame = Time::frameCount();
}

TEST_F(RoutineTest, HalfASecondAtSixtyFramesEndsOnTheThirtiethFrame) {
    game.Frames(1);
    std::optional<int64_t> ended;
    const int64_t startFrame = Time::frameCount();
    host->StartRoutine(WaitThenMark(0.5, ended));
    // 0.5 s at 60 frames a second is 30 frames: after 29 about 0.483 s have passed, and the wait
    // must still hold.
    game.Frames(29);
    EXPECT_FALSE(ended);
    game.Frames(1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended - startFrame, 30);
}

TEST_F(RoutineTest, ANewRoutineRunsUpToItsFirstWait) {
    int steps = 0;
    // The state comes in as a parameter, not as a capture. Parameters are kept in the coroutine
    // frame, but captures live in the closure, a temporary that is gone after this statement and
    // before the routine resumes.
    host->StartRoutine([](int& s) -> Routine {
        ++s;
        co_await NextFrame{};
        ++s;
    }(steps));
    EXPECT_EQ(steps, 1);
    game.Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsAndFrameTimeButNotTheUnscaledClock) {
    std::optional<int64_t> ended;
    host->StartRoutine(WaitThenMark(0.1, ended));
    Time::SetTimeScale(0.0f);
    const double unscaledBefore = Time::unscaledTime();
    const double scaledBefore = Time::time();
    // 120 frames of 1/60 s make the 2.0 s expected of the unscaled clock, while the scaled one
    // stands still.
    game.Frames(120);
    EXPECT_FALSE(ended);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), scaledBefore);
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 2.0, 1e-9);

    Time::SetTimeScale(1.0f);
    game.Frames(6);
    EXPECT_TRUE(ended);
}

TEST_F(RoutineTest, StopAllAndDestroyStopARoutineMidWait) {
    struct Case {
        const char* how;
        std::function<void(RoutineTest&)> stop;
    };
    const Case cases[] = {
        {"StopAllRoutines", [](RoutineTest& t) { t.host->StopAllRoutines(); }},
        {"destroying the object", [](RoutineTest& t) { t.scene.Destroy(&t.host->gameObject()); }},
        {"deactivating the object", [](RoutineTest& t) { t.host->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a host of its own, since the one before was destroyed or deactivated.
        // This is also why the stop functions take the fixture and read its current host.
        host = scene.CreateObject("host")->AddComponent<Host>();
        std::optional<int64_t> ended;
        RoutineHandle handle = host->StartRoutine(WaitThenMark(0.2, ended));
        // Three frames are 0.05 s of a 0.2 s wait, so the stop falls in the middle of it. The 30
        // frames further down go well past the 12 that the wait would have needed.
        game.Frames(3);
        c.stop(*this);
        // A frame passes before the handle is checked, so no way of stopping is required to take
        // effect at once.
        game.Frames(1);
        EXPECT_FALSE(scene.scheduler().IsRunning(handle));
        game.Frames(30);
        EXPECT_FALSE(ended);
    }
}

TEST_F(RoutineTest, StoppingARoutineFromInsideItselfEndsItAtItsNextWait) {
    int steps = 0;
    host->StartRoutine([](Host* h, int& s) -> Routine {
        ++s;
        h->StopAllRoutines();
        ++s;  // the current step still finishes
        co_await NextFrame{};
        ++s;
    }(host, steps));
    game.Frames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineAwaitingAnotherResumesInTheFrameTheOtherEnds) {
    std::optional<int64_t> innerEnded, outerResumed;
    host->StartRoutine([](std::optional<int64_t>& inner, std::optional<int64_t>& outer) -> Routine {
        co_await WaitThenMark(0.1, inner);
        outer = Time::frameCount();
    }(innerEnded, outerResumed));
    game.Frames(10);
    ASSERT_TRUE(innerEnded);
    ASSERT_TRUE(outerResumed);
    EXPECT_EQ(*outerResumed, *innerEnded);

    std::optional<int64_t> viaHandle;
    // innerEnded still holds its value from the first half, so it proves nothing here and
    // viaHandle is checked instead. 0.05 s is three frames, which leaves two of the five to spare.
    RoutineHandle inner = host->StartRoutine(WaitThenMark(0.05, innerEnded));
    host->StartRoutine([](RoutineHandle h, std::optional<int64_t>& out) -> Routine {
        co_await h;
        out = Time::frameCount();
    }(inner, viaHandle));
    game.Frames(5);
    EXPECT_TRUE(viaHandle);
}

TEST_F(RoutineTest, StoppingOneOwnersRoutinesReleasesTheirWaitersAndLeavesOtherOwnersRunning) {
    Host* other = scene.CreateObject("other")->AddComponent<Host>();
    std::optional<int64_t> longEnded, otherEnded, released, earlyEnded;
    // Routines that ended and were cleared away before the stop must not confuse it.
    host->StartRoutine(WaitThenMark(0.02, earlyEnded));
    game.Frames(3);
    ASSERT_TRUE(earlyEnded);
    const RoutineHandle awaited = host->StartRoutine(WaitThenMark(10.0, longEnded));
    host->StartRoutine(WaitThenMark(10.0, longEnded));
    other->StartRoutine([](RoutineHandle h, std::optional<int64_t>& out) -> Routine {
        co_await h;
        out = Time::frameCount();
    }(awaited, released));
    const RoutineHandle unrelated = other->StartRoutine(WaitThenMark(10.0, otherEnded));
    game.Frames(2);
    // Two long routines on the host, the waiter and the unrelated one; the early routine no longer
    // counts.
    EXPECT_EQ(scene.scheduler().RunningCount(), 4u);

    host->StopAllRoutines();
    const int64_t stoppedIn = Time::frameCount();
    game.Frames(1);
    ASSERT_TRUE(released) << "the routine waiting for a stopped one goes on";
    // The waiter is resumed by the next frame, not inside the StopAllRoutines call.
    EXPECT_EQ(*released, stoppedIn + 1);
    EXPECT_FALSE(longEnded) << "stopped routines never finish their work";
    EXPECT_TRUE(scene.scheduler().IsRunning(unrelated));
    EXPECT_EQ(scene.scheduler().RunningCount(), 1u);

    other->StopAllRoutines();
    // The host has no routines left by now, so this also covers stopping an owner with nothing to
    // stop.
    host->StopAllRoutines();
    EXPECT_EQ(scene.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrame) {
    bool open = false;
    bool passed = false;
    host->StartRoutine([](bool& o, bool& p) -> Routine {
        // Capturing o by reference binds to the test's own variable, so the change made between
        // frames is seen at the next check.
        co_await WaitUntil{[&o] { return o; }};
        p = true;
    }(open, passed));
    game.Frames(5);
    EXPECT_FALSE(passed);
    open = true;
    game.Frames(1);
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int once = 0, repeating = 0;
    host->Invoke("once", 0.1f, [&] { ++once; });
    host->InvokeRepeating("tick", 0.0f, 0.25f, [&] { ++repeating; });
    EXPECT_TRUE(host->IsInvoking("once"));
    game.Seconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("once"));
    EXPECT_EQ(repeating, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0 s

    host->CancelInvoke("tick");
    // Without the cancel this second would bring four more calls, at 1.25, 1.5, 1.75 and 2.0 s.
    game.Seconds(1.0);
    EXPECT_EQ(repeating, 5) << "cancelled calls never run again";

    host->Invoke("late", 0.5f, [&] { ++once; });
    scene.Destroy(&host->gameObject());
    game.Seconds(1.0);
    EXPECT_EQ(once, 1) << "destroying the owner cancels its delayed calls";
}

TEST(RefTest, AReferenceToADestroyedObjectReadsEmpty) {
    Scene scene;
    GameObject* object = scene.CreateObject("gone");
    Host* component = object->AddComponent<Host>();
    Ref<GameObject> objectRef(object);
    Ref<Host> componentRef(component);
    Ref<Component> baseRef = componentRef;
    scene.Destroy(object);
    // The references are read after the frame has ended, so nothing is claimed about what they
    // give between Destroy and here.
    scene.EndFrame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.Get(), nullptr);

    GameObject* keeper = scene.CreateObject("keeper");
    Ref<Host> removed(keeper->AddComponent<Host>());
    scene.Destroy(removed.Get());
    scene.EndFrame();
    EXPECT_FALSE(removed);
    EXPECT_EQ(keeper->components().size(), 0u);
}

}  // namespace

namespace {

TEST(WallClockTest, APinnedClockReadsExactlyItsInstantPlusTheOffset) {
    const auto pinned = Time::WallClock::time_point(std::chrono::seconds(1'704'067'200));
    // The pin and the offset are static and would reach into later tests. The checks are EXPECT
    // and not ASSERT, so a failure still gets to the lines that restore both.
    Time::FreezeWallClock(pinned);
    EXPECT_EQ(Time::Now(), pinned);
    EXPECT_EQ(Time::Now(), pinned) << "every read, however late, not nearly";
    Time::SetWallClockOffset(std::chrono::seconds(90));
    EXPECT_EQ(Time::Now(), pinned + std::chrono::seconds(90));
    Time::SetWallClockOffset(std::chrono::seconds(0));
    Time::UnfreezeWallClock();
    EXPECT_GT(Time::Now(), pinned);
}

}  // namespace
