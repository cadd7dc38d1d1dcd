/*
 * Drags and arrow keys are queued as timed input events and the bait's x position is compared
 * before and after. Steering should work only in the caughting state, so the tests either sample
 * each state in turn or call Rising first to get past the wait at the bottom. The last test uses a
 * measured drag as the yardstick for the keys, which keeps it independent of the steering gain.
 */
#include <gtest/gtest.h>

#include "support/GameScene.h"
#include "cycle/DragScript.h"
#include "platform/device/Device.h"
#include "platform/drawing/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

using namespace Engine;

namespace {

class SteeringTest : public ::testing::Test {
protected:
    using Kind = ScriptedInput::Kind;

    float BaitX() { return s.hook().bait->transform().position().x; }
    // A finger goes down now and moves `pixels` to the right over the next frames.
    void Drag(float pixels, int frames) {
        // A drag of 100 pixels over 10 frames becomes ten moves of 10 pixels. The first comes two
        // frames after the touch and the release one frame after the last move, so callers must
        // run at least frames + 2 frames.
        const double now = Time::unscaledTime();
        std::vector<ScriptedInput> events{{now, Kind::PointerDown, 1, {100, 700}}};
        for (int i = 1; i <= frames; ++i)
            events.push_back({now + (i + 1) / 60.0, Kind::PointerMove, 1, {100 + pixels * i / frames, 700}});
        events.push_back({now + (frames + 2) / 60.0, Kind::PointerUp, 1, {100 + pixels, 700}});
        s.game.runtime().QueueInput(events);
    }
    // `keys` are held down through the next `frames` frames.
    void Hold(std::vector<Key> keys, int frames) {
        // The release comes one frame after the requested span, so the keys are still down in its
        // last frame.
        const double now = Time::unscaledTime();
        for (const Key key : keys)
            s.game.runtime().QueueInput({{now, Kind::KeyDown, 0, {}, key}, {now + (frames + 1) / 60.0, Kind::KeyUp, 0, {}, key}});
    }
    void Rising() {
        // The caughting state begins while the hook still rests at the bottom; timeOut tells that
        // this wait is over.
        s.StopBarAt(80.0f);
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting" && s.hook().timeOut; }));
    }

    GameScene s;
};

TEST_F(SteeringTest, ADragMovesTheBaitOnlyWhileTheHookRises) {
    const float idle = BaitX();
    Drag(200, 10);
    s.game.Frames(12);
    EXPECT_FLOAT_EQ(BaitX(), idle) << "idle";

    s.StopBarAt(80.0f);
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "throwing"; }));
    Drag(200, 10);
    s.game.Frames(12);
    EXPECT_FLOAT_EQ(BaitX(), idle) << "throwing";

    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
    // This drag starts as soon as caughting is reached and lasts 0.2 s, so it falls within the
    // half-second wait: steering already works there.
    Drag(100, 10);
    s.game.Frames(12);
    const float gain = s.parts.steering->speed;
    EXPECT_NEAR(BaitX() - idle, 100.0f * (1.0f / 60.0f) * gain, 1e-3) << "frame time × gain × pixels moved";
}

TEST_F(SteeringTest, AHeldFingerDoesNotMoveTheBait) {
    Rising();
    const double now = Time::unscaledTime();
    s.game.runtime().QueueInput({{now, Kind::PointerDown, 1, {300, 700}}});
    // The first 20 frames let the touch itself settle; only the next 20 are compared. No release
    // is queued, so the finger stays down throughout.
    s.game.Frames(20);
    const float x = BaitX();
    s.game.Frames(20);
    EXPECT_FLOAT_EQ(BaitX(), x);
}

TEST_F(SteeringTest, TheBaitIsHeldInsideTheViewAtBothEdges) {
    Rising();
    Camera* camera = Camera::main();
    for (float pushedTo : {50.0f, -50.0f}) {
        s.hook().bait->transform().SetPosition({pushedTo, s.hook().bait->transform().position().y, 0.0f});
        s.game.Frames(1);
        // The edge is worked out after the frame has run, so that it belongs to the same camera
        // view as the clamped bait.
        const float edge = camera->ViewportToWorldPoint({pushedTo > 0 ? 1.0f : 0.0f, 0.5f}).x;
        EXPECT_NEAR(BaitX(), edge, 1e-3) << pushedTo;
    }
}

// The arrow keys (as a game controller's stick and d-pad) steer at full tilt as fast as the fastest
// drag: a finger crossing the whole screen in DragScript::kTopDragSweepSeconds.
TEST_F(SteeringTest, HeldArrowKeysSteerOnlyWhileTheHookRisesAsFastAsTheFastestDrag) {
    const float idle = BaitX();
    Hold({Key::Right}, 10);
    s.game.Frames(12);
    EXPECT_FLOAT_EQ(BaitX(), idle) << "idle";

    Rising();
    constexpr int kFrames = 12;
    // A full sweep covers the screen width in kTopDragSweepSeconds. Twelve frames last 0.2 s, so
    // the finger covers the width times 0.2 divided by that time.
    const float fastestDragPixels =
        Device::screenWidth() * kFrames / (60.0f * DragScript::kTopDragSweepSeconds);
    float x = BaitX();
    Drag(fastestDragPixels, kFrames);
    s.game.Frames(kFrames + 3);
    const float dragged = BaitX() - x;
    // Guards the comparisons below: if the drag had moved nothing, keys that do nothing would pass
    // as well.
    ASSERT_GT(dragged, 0.1f);

    struct Case {
        const char* what;
        std::vector<Key> keys;
        float direction;
    };
    const Case cases[] = {
        {"right", {Key::Right}, 1.0f},
        {"left", {Key::Left}, -1.0f},
        {"both at once", {Key::Left, Key::Right}, 0.0f},
    };
    for (const Case& c : cases) {
        // The bait is not put back between the cases, so each one measures from where the last
        // ended.
        x = BaitX();
        Hold(c.keys, kFrames);
        s.game.Frames(kFrames + 2);
        EXPECT_NEAR(BaitX() - x, c.direction * dragged, 1e-3) << c.what;
    }
}

}  // namespace
