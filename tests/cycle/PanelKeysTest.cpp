/*
 * Queued key presses are played against a running game to check who receives them: an open panel
 * or ad takes the key first, and the casting control gets it only when nothing is open. Each test
 * opens something, calls Press, and then looks at both the panel and the bar, since a key that
 * falls through would stop the bar. The last test repeats one key press over several games in a
 * single process, where static state could leak from one to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "economy/ButtonScript.h"
#include "economy/LocalTimeStamp.h"
#include "economy/OfflineEarningTimer.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

class PanelKeysTest : public ::testing::Test {
protected:
    void SetUp() override { s.Start(); }
    // The frozen wall clock is static state shared by the whole process, so it is released after
    // every test, whether or not that test froze it.
    void TearDown() override { Time::UnfreezeWallClock(); }

    // The key goes down now and up 0.05 s later, which is three frames at 60 a second. Running six
    // frames covers both events and leaves time for the reaction.
    void Press(Key key) {
        const double now = Time::unscaledTime();
        s.game.runtime().QueueInput({{now, ScriptedInput::Kind::KeyDown, 0, {}, key},
                                     {now + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, key}});
        s.game.Frames(6);
    }
    // A stopped bar is the first sign of a cast, visible well before the hook is thrown.
    bool Cast() { return !s.bar().rotate; }
    bool CollectOpen() { return s.payout().collectCatchBar->activeSelf(); }

    GameScene s{{.start = false, .scriptedAds = true}};
};

TEST_F(PanelKeysTest, TheOpenCollectPanelTakesTheKeysEvenBeforeItsPlainButtonShows) {
    s.sdk.rewardedReady = true;
    s.HookFish(10);
    s.StartPayout();
    ASSERT_TRUE(s.RunUntil([&] { return CollectOpen(); }, 5.0));
    // With a rewarded ad ready the plain button is held back for about two seconds. Until then the
    // panel must swallow the key: no payment, no ad and no cast behind it.
    Press(Key::Space);
    EXPECT_TRUE(CollectOpen());
    EXPECT_EQ(s.bait().Earnings(), 0);
    Press(Key::Escape);
    EXPECT_TRUE(CollectOpen()) << "the catch is not closed away";
    // The two presses took 12 frames, or 0.2 s, so this brings the panel to about 2.2 s, past the
    // delay of the plain button.
    s.game.Seconds(2.0);
    Press(Key::Enter);
    EXPECT_FALSE(CollectOpen());
    EXPECT_EQ(s.bait().Earnings(), 10) << "the plain collect, not the ad";
    EXPECT_EQ(s.sdk.Count("show rewarded " + s.ads().maxRewardedId), 0);
    EXPECT_FALSE(Cast());
    Press(Key::Space);
    EXPECT_TRUE(Cast()) << "with no panel open the key casts";
}

TEST_F(PanelKeysTest, TheOfflineBarCollectsOverTheCastingControl) {
    // Freezing the clock keeps the gap between the saved time and the restarted game at exactly
    // 601 s, however long the restart takes.
    Time::FreezeWallClock(Time::Now());
    s.Restart([] {
        Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Time::Now() - 10min - 1s));
    });
    ASSERT_TRUE(s.offline().collectEarningBar->activeSelf());
    Press(Key::Space);
    EXPECT_FALSE(s.offline().collectEarningBar->activeSelf());
    EXPECT_EQ(s.offline().paidOffline.count, 1);
    EXPECT_FALSE(Cast());
}

TEST_F(PanelKeysTest, EscapeClosesADialogAndThePlaceholderAdButNeverCasts) {
    ButtonScript* panel = &s.panel();
    ASSERT_TRUE(s.Click(*panel->btnOpenSettings));
    ASSERT_TRUE(panel->settingsPanel->activeSelf());
    Press(Key::Escape);
    EXPECT_FALSE(panel->settingsPanel->activeSelf());
    EXPECT_FALSE(Cast());

    Device::SetDevelopmentBuild(true);
    s.sdk.rewardedReady = true;
    s.HookFish(10);
    s.StartPayout();
    ASSERT_TRUE(s.RunUntil([&] { return CollectOpen(); }, 5.0));
    ASSERT_TRUE(s.Click(*s.payout().btnDoubleRew));
    ASSERT_TRUE(s.ads().adCanvasGO->activeSelf());
    // Space would cast if it got through, so this press shows both that the ad closes and that
    // nothing beneath it reacts to the same key.
    Press(Key::Space);
    EXPECT_FALSE(s.ads().adCanvasGO->activeSelf()) << "the placeholder is on top of everything";
    EXPECT_FALSE(Cast());
}

// A game that follows another in the same process counts its frames from 0 again, and its scene
// may be made where the last one was freed: a key on the frame the last game took one still counts.
TEST(PanelKeysSessionTest, EveryNewGameTakesTheKeyOnTheSameFrameTheLastOneDid) {
    for (int game = 0; game < 4; ++game) {
        // The previous game is destroyed at the end of each pass, before this one is built, which
        // makes it possible for the new scene to get the old address.
        auto s = std::make_unique<GameScene>(GameScene::Options{.scriptedAds = true});
        const double now = Time::unscaledTime();
        s->game.runtime().QueueInput({{now, ScriptedInput::Kind::KeyDown, 0, {}, Key::Space},
                                      {now + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, Key::Space}});
        s->game.Frames(6);
        EXPECT_FALSE(s->bar().rotate) << "game " << game << " cast on the key";
    }
}

}  // namespace
