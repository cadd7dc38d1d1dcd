#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "platform/input/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

class OneCastPerSwingTest : public ::testing::Test {
protected:
    void SetUp() override { s.Start(); }

    // A finger on a point of the 1080 × 1920 reference canvas, `delay` seconds from now.
    void TapAt(double delay, float x, float y) {
        const double at = Time::unscaledTime() + delay;
        const Vec2 p{x * s.game.runtime().backend().width() / 1080.0f, y * s.game.runtime().backend().height() / 1920.0f};
        s.game.runtime().QueueInput({{at, ScriptedInput::Kind::PointerDown, 0, p}, {at + 0.05, ScriptedInput::Kind::PointerUp, 0, p}});
    }
    void SpaceAt(double delay) {
        const double at = Time::unscaledTime() + delay;
        s.game.runtime().QueueInput({{at, ScriptedInput::Kind::KeyDown, 0, {}, Key::Space},
                                     {at + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, Key::Space}});
    }
    int Casts() { return DataManager::Instance()->CatchCount(); }

    GameScene s{{.start = false, .scriptedAds = true}};
};

// An impatient player taps on while the angler winds up: the first tap stops the bar, grades it
// and casts; the others find it standing still and do nothing.
TEST_F(OneCastPerSwingTest, RepeatTapsAndKeysDuringTheThrowGiveOneCast) {
    struct Case {
        const char* name;
        bool keys;
        int presses;
        double apart;
    };
    const Case cases[] = {{"ten quick taps", false, 10, 0.1}, {"two Space presses", true, 2, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Casts();
        const float line = -static_cast<float>(DataManager::Instance()->GetLength());
        // A bar that does not swing stands in the middle: every stop of it is perfect.
        s.bar().speed = 0.0f;
        for (int i = 0; i < c.presses; ++i) {
            if (c.keys)
                SpaceAt(0.05 + i * c.apart);
            else
                TapAt(0.05 + i * c.apart, 540, 1200);
        }
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "throwing"; }, 5.0));
        s.game.Seconds(0.1 + c.presses * c.apart);
        EXPECT_EQ(Casts(), before + 1);
        EXPECT_FLOAT_EQ(s.hook().depth, line - 20.0f) << "one perfect bonus";
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle"; }));
        ASSERT_TRUE(s.RunUntil([&] { return s.bar().rotate; }, 5.0));
        s.bar().speed = 2.0f;
    }
}

// From the surface until the catch is collected nothing throws the hook, however the water is
// tapped; afterwards a tap on it throws again.
TEST_F(OneCastPerSwingTest, TapsOnTheWaterDuringThePayoutDoNotThrow) {
    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
    s.HookFish(124);
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle"; }));
    const int caught = s.bait().totalEarningSingleCatch;
    const int payoutsBefore = s.payout().countRewardShow;
    // Open water below the boat: nothing of the interface is there while the catch is revealed.
    for (double t = 0.2; t < 3.0; t += 0.4) TapAt(t, 540, 1300);
    while (!s.payout().collectCatchBar->activeSelf()) {
        ASSERT_EQ(s.hook().HOOK_STATE, "idle");
        s.game.Frames(1);
        ASSERT_LT(Time::time(), 30.0) << "the collect panel never opened";
    }
    s.game.Seconds(0.5);
    EXPECT_EQ(s.hook().HOOK_STATE, "idle");
    EXPECT_EQ(s.payout().totalEarnedRewardPanel->text(), std::to_string(caught));
    EXPECT_EQ(s.payout().countRewardShow, payoutsBefore + 1) << "one payout counted";

    ASSERT_TRUE(s.Click(*s.payout().btnGetCatch));
    EXPECT_EQ(s.bait().Earnings(), caught);
    s.game.Frames(2);
    TapAt(0.05, 540, 1300);
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "throwing"; }, 3.0)) << "the water takes taps again";
}

}  // namespace
