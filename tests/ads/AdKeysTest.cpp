#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "SceneBuilder.h"
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "fish/BaitScript.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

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
        Device::SetDevelopmentBuild(false);
        LocalAdsSdk::fillRateOverride = 1.0f;
        LocalAdsSdk::loadLatencyOverride = 0.1f;
    }
    void TearDown() override {
        LocalAdsSdk::fillRateOverride.reset();
        LocalAdsSdk::loadLatencyOverride.reset();
        Device::SetDevelopmentBuild(wasDevelopment_);
    }

    void Start(Ad ad) {
        HeadlessGame::Options options;
        options.withSaveFolder = true;
        game = std::make_unique<HeadlessGame>(options);
        if (ad == Ad::Rewarded) Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Time::Now() - 1h));
        BuildMainScene(game->scene());
        sdk = game->scene().FindObjectOfType<LocalAdsSdk>();
        game->Frames(1);
        ASSERT_NE(sdk, nullptr);
        ASSERT_TRUE(RunUntil([&] { return OruAdsManager::IsAvailableRewarded() && OruAdsManager::IsAvailableInterstitial(); }));
        if (ad == Ad::Rewarded) {
            ASSERT_TRUE(MoveScript::instance->collectEarningBar->activeSelf());
            Tap(540, 1040);  // the x2 button of the offline bar
        } else {
            OruAdsManager::Instance->ShowInterstitial(nullptr, nullptr);
        }
        ASSERT_TRUE(RunUntil([&] { return sdk->isShowingAd(); }));
        shownAt = Time::unscaledTime();
    }

    template <class Done>
    bool RunUntil(Done done, double seconds = 5.0) {
        const double end = Time::unscaledTime() + seconds;
        while (!done()) {
            if (Time::unscaledTime() > end) return false;
            game->Frames(1);
        }
        return true;
    }

    // A point of the 1080 × 1920 reference canvas, tapped with a finger.
    void Tap(float x, float y) {
        const double now = Time::unscaledTime();
        const Vec2 at{x * game->runtime().backend().width() / 1080.0f, y * game->runtime().backend().height() / 1920.0f};
        game->runtime().QueueInput(
            {{now, ScriptedInput::Kind::PointerDown, 0, at}, {now + 0.05, ScriptedInput::Kind::PointerUp, 0, at}});
    }

    void PressAt(double secondsShown, Key key) {
        while (Time::unscaledTime() < shownAt + secondsShown) game->Frames(1);
        const double now = Time::unscaledTime();
        game->runtime().QueueInput({{now, ScriptedInput::Kind::KeyDown, 0, {}, key},
                                    {now + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, key}});
        game->Seconds(0.3);
    }

    std::unique_ptr<HeadlessGame> game;
    LocalAdsSdk* sdk = nullptr;
    double shownAt = 0.0;

private:
    bool wasDevelopment_ = Device::isDevelopmentBuild();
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
        const int64_t offline = 60 * DataManager::Instance()->GetEarn();
        PressAt(c.at, c.key);
        EXPECT_EQ(sdk->isShowingAd(), c.stillShown);
        EXPECT_EQ(BaitScript::instance->earnings, c.multiple * offline);
        EXPECT_EQ(MoveScript::instance->paidOffline.count, c.multiple > 0 ? 1 : 0);
        EXPECT_EQ(DataManager::Instance()->CatchCount(), 0) << "no cast behind the ad";
        EXPECT_EQ(MoveScript::instance->HOOK_STATE, "idle");
        if (!c.stillShown) {
            EXPECT_FALSE(Input::keysCaptured()) << "the keys are the game's again";
        }
        game.reset();
    }
}

}  // namespace
