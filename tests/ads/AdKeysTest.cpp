#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/LocalTimeStamp.h"
#include "platform/input/Input.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Time.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

enum class Ad { Rewarded, Interstitial };

// The shipped scene as a release build plays it, with the local ads SDK filling every load at
// once. A rewarded ad is asked for with the x2 button of the offline bar (an hour away); an
// interstitial is put over the idle screen, whose casting control takes Space.
class AdKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalAdsSdk::fillRateOverride = 1.0f;
        LocalAdsSdk::loadLatencyOverride = 0.1f;
    }
    void TearDown() override {
        LocalAdsSdk::fillRateOverride.reset();
        LocalAdsSdk::loadLatencyOverride.reset();
    }

    void Start(Ad ad) {
        s = std::make_unique<GameScene>(GameScene::Options{.start = false, .release = true});
        if (ad == Ad::Rewarded) Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Time::Now() - 1h));
        s->Start();
        sdk = s->parts.adsSdk;
        ASSERT_TRUE(s->RunUntil([&] { return OruAdsManager::IsAvailableRewarded() && OruAdsManager::IsAvailableInterstitial(); }, 5.0));
        if (ad == Ad::Rewarded) {
            ASSERT_TRUE(s->offline().collectEarningBar->activeSelf());
            ASSERT_TRUE(s->Click(*s->offline().btnDoubleEarn));
        } else {
            s->ads().ShowInterstitial(nullptr, nullptr);
        }
        ASSERT_TRUE(s->RunUntil([&] { return sdk->isShowingAd(); }, 5.0));
        shownAt = Time::unscaledTime();
    }

    void PressAt(double secondsShown, Key key) {
        while (Time::unscaledTime() < shownAt + secondsShown) s->game.Frames(1);
        s->QueueKey(0.0, key);
        s->game.Seconds(0.3);
    }

    std::unique_ptr<GameScene> s;
    LocalAdsSdk* sdk = nullptr;
    double shownAt = 0.0;
};

// While the ad covers the screen it alone takes the keys: Space and Enter close it once its
// countdown is over, Escape whenever it can be closed (a rewarded ad at once, without its reward
// while the countdown runs). Nothing reaches the collect buttons or the casting control beneath.
TEST_F(AdKeysTest, KeysUnderAFullScreenAdGoToTheAdAlone) {
    constexpr double kDuring = 1.0;
    constexpr double kAfterRewarded = 5.5;      // the rewarded countdown is 5 s
    constexpr double kAfterInterstitial = 3.5;  // the interstitial's is 3 s
    struct Case {
        Ad ad;
        Key key;
        double at;
        bool stillShown;
        int multiple;  // of the offline amount in the wallet afterwards
    };
    const Case cases[] = {
        {Ad::Rewarded, Key::Space, kDuring, true, 0},
        {Ad::Rewarded, Key::Enter, kDuring, true, 0},
        {Ad::Rewarded, Key::Escape, kDuring, false, 1},
        {Ad::Rewarded, Key::Space, kAfterRewarded, false, 2},
        {Ad::Rewarded, Key::Enter, kAfterRewarded, false, 2},
        {Ad::Rewarded, Key::Escape, kAfterRewarded, false, 2},
        {Ad::Interstitial, Key::Space, kDuring, true, 0},
        {Ad::Interstitial, Key::Enter, kDuring, true, 0},
        {Ad::Interstitial, Key::Escape, kDuring, true, 0},
        {Ad::Interstitial, Key::Space, kAfterInterstitial, false, 0},
        {Ad::Interstitial, Key::Enter, kAfterInterstitial, false, 0},
        {Ad::Interstitial, Key::Escape, kAfterInterstitial, false, 0},
    };
    const char* keyNames[] = {"space", "enter", "escape"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ad == Ad::Rewarded ? "rewarded, " : "interstitial, ") +
                     keyNames[static_cast<int>(c.key)] + " at " + std::to_string(c.at) + " s");
        ASSERT_NO_FATAL_FAILURE(Start(c.ad));
        const int64_t offline = 60 * s->data().GetEarn();
        PressAt(c.at, c.key);
        EXPECT_EQ(sdk->isShowingAd(), c.stillShown);
        EXPECT_EQ(s->wallet().Earnings(), c.multiple * offline);
        EXPECT_EQ(s->offline().paidOffline.count, c.multiple > 0 ? 1 : 0);
        EXPECT_EQ(s->data().CatchCount(), 0) << "no cast behind the ad";
        EXPECT_EQ(s->hook().HOOK_STATE, "idle");
        if (!c.stillShown) {
            EXPECT_FALSE(Input::keysCaptured()) << "the keys are the game's again";
        }
        s.reset();
    }
}

}  // namespace
