/*
 * Checks when a collect brings up an interstitial. Each collect enters through AdsController; the
 * cast count and the interval kept by AdsChecker decide whether OruAdsManager asks for an ad, and
 * the scripted SDK's recorded calls show whether it did. Game time moves only as the tests run
 * frames and stands still under an ad, so a test has to close one ad before it can run on to the
 * next boundary.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HeadlessGame.h"
#include "AdsBuilder.h"
#include "ads/AdsChecker.h"
#include "ads/AdsController.h"
#include "ads/OruAdsManager.h"
#include "economy/DataManager.h"
#include "platform/device/Device.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"
#include "support/ScriptedAdsSdk.h"

using namespace Engine;

namespace {

// Frames of an eighth of a second add up to game times exactly, so the boundaries can be hit.
HeadlessGame::Options EighthSecondFrames() {
    HeadlessGame::Options options;
    options.frameTime = 0.125;
    return options;
}

class AdPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetDevelopmentBuild(false);
        Preferences::DeleteAll();
        UI::CreateEventSystem(game.scene());
        ads = AdsBuilder::BuildAdsManager(game.scene(), &sdk, nlohmann::json::parse(kTestAdsSettings));
        sdk.interstitialReady = true;
        game.Frames(1);
    }
    void TearDown() override { Device::SetDevelopmentBuild(wasDevelopment); }

    // An ad on screen stops game time, so this only runs while none is shown.
    void RunTo(double seconds) {
        // With a time scale of 0 the loop below would never end, so a forgotten Close() fails here
        // instead of hanging.
        ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
        while (Time::time() < seconds) game.Frames(1);
        // Only multiples of 0.125 can be reached exactly; 189.875, for one, is the last frame
        // before 190.
        ASSERT_DOUBLE_EQ(Time::time(), seconds);
    }
    int Shown() const { return sdk.Count("show interstitial inter"); }
    void Collect() { AdsController::Instance()->ShowAdsCheck(); }
    // The player closes the interstitial on screen.
    void Close() { ads->OnInterstitialDismissedEvent("inter"); }

    // Read while the fixture is constructed, before SetUp changes the flag, so TearDown can put
    // the old value back.
    bool wasDevelopment = Device::isDevelopmentBuild();
    HeadlessGame game{EighthSecondFrames()};
    ScriptedAdsSdk sdk;
    OruAdsManager* ads = nullptr;
};

TEST_F(AdPacingTest, AFreshInstallSeesNoInterstitialThroughItsTenthCast) {
    for (int cast = 1; cast <= 10; ++cast) {
        DataManager::Instance()->CatchCount(cast);
        Collect();
        EXPECT_EQ(Shown(), 0) << "cast " << cast;
    }
    // The count must pass ten: the eleventh cast is the first to bring an ad, with no waiting, as
    // the interval is already over at the start.
    DataManager::Instance()->CatchCount(11);
    Collect();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AdPacingTest, TheIntervalRunsFromTheCloseOfTheLastInterstitial) {
    DataManager::Instance()->CatchCount(40);
    Collect();
    ASSERT_EQ(Shown(), 1);
    Close();
    RunTo(100.0);
    Collect();
    ASSERT_EQ(Shown(), 2);
    Close();
    // The wait is lastTime + 90 - now: 100 + 90 - 145 leaves 45 s, and at 190 it reaches 0.
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->lastTime, 100.0f);
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->GetTimeForNextAds(), 90.0f);
    RunTo(145.0);
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->GetTimeForNextAds(), 45.0f);
    EXPECT_FALSE(AdsChecker::Instance()->CheckForShowAds());
    RunTo(189.875);
    Collect();
    EXPECT_EQ(Shown(), 2);
    RunTo(190.0);
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->GetTimeForNextAds(), 0.0f);
    EXPECT_TRUE(AdsChecker::Instance()->CheckForShowAds());
    Collect();
    EXPECT_EQ(Shown(), 3);
    Close();
    RunTo(400.0);
    // Long after the interval the wait stays at 0 and does not turn negative.
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->GetTimeForNextAds(), 0.0f);
}

TEST_F(AdPacingTest, AnInterstitialThatIsNotReadyLeavesTheIntervalAndTheNextCollectAsksAgain) {
    DataManager::Instance()->CatchCount(11);
    sdk.interstitialReady = false;
    RunTo(10.0);
    Collect();
    EXPECT_EQ(Shown(), 0);
    // Still the starting value, -90, which makes the interval over at time 0; a failed request
    // must not move it, or the next collect would be held back.
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->lastTime, -90.0f);
    sdk.interstitialReady = true;
    Collect();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AdPacingTest, ADevelopmentBuildRestartsTheIntervalWithItsPlaceholder) {
    Device::SetDevelopmentBuild(true);
    DataManager::Instance()->CatchCount(11);
    RunTo(20.0);
    Collect();
    EXPECT_EQ(ads->interstitialsShown, 1);
    // The placeholder counts from the moment it is shown, without a close, so the second collect
    // at the same 20 s is refused.
    EXPECT_FLOAT_EQ(AdsChecker::Instance()->lastTime, 20.0f);
    Collect();
    EXPECT_EQ(ads->interstitialsShown, 1);
}

}  // namespace
