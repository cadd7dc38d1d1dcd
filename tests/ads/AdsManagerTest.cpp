/*
 * Drives OruAdsManager against a scripted SDK that records each call and lets a test fire the ad
 * events by hand, in the order it chooses. Rewards and callbacks leave letters in a log: "a" for
 * the full reward, "b" for the plain one, "c" for an interstitial's callback. The tests follow an
 * ad from request to close, checking that the right callback runs once and that game time and
 * sound return. The last ones cover the settings: the SDK key, a second manager and the local
 * SDK's numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "AdsBuilder.h"
#include "ads/OruAdsManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"
#include "support/ScriptedAdsSdk.h"

using namespace Engine;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Build(nlohmann::json::parse(kTestAdsSettings)); }
    void TearDown() override { Device::SetDevelopmentBuild(wasDevelopment); }
    // The frame at the end lets the manager start, so the SDK is already initialised and the first
    // loads are asked for when a test begins.
    void Build(const nlohmann::json& settings) {
        UI::CreateEventSystem(game.scene());
        ads = AdsBuilder::BuildAdsManager(game.scene(), &sdk, settings);
        game.Frames(1);
    }
    // Selects the path through the SDK instead of the placeholder. It works on a manager that is
    // already built, because the flag is read when an ad is asked for.
    void Release() { Device::SetDevelopmentBuild(false); }
    // An ad sets both the time scale and the master volume to 0; every way out of it has to bring
    // both back to 1.
    void ExpectResumed() {
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(AudioListener::masterVolume(), 1.0f);
    }
    void ShowRewarded() {
        ads->ShowRewarded([this] { log.push_back("a"); }, [this] { log.push_back("b"); }, nullptr);
    }

    bool wasDevelopment = Device::isDevelopmentBuild();
    HeadlessGame game;
    ScriptedAdsSdk sdk;
    OruAdsManager* ads = nullptr;
    std::vector<std::string> log;
};

TEST_F(AdsManagerTest, StartingInitialisesTheSdkAndLoadsOneAdOfEachKind) {
    // The whole list is compared, so the order counts and an extra call, such as a banner created
    // at the start, fails too.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"set key", "initialize", "load interstitial inter", "load rewarded rew"}));
    EXPECT_EQ(ads->maxBannerType, BannerPosition::TopCenter);
}

TEST_F(AdsManagerTest, ADevelopmentBuildGrantsAtOnceAndShowsThePlaceholder) {
    Device::SetDevelopmentBuild(true);
    ShowRewarded();
    // The reward is granted before the placeholder is closed, and neither reward flag stays set
    // that could grant a second one later.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    ASSERT_NE(ads->adCanvasGO, nullptr);
    EXPECT_TRUE(ads->adCanvasGO->activeSelf());
    EXPECT_EQ(ads->fakeAdevertText->text(), "REWARDED VIDEO") << "the language file's text";
    EXPECT_FALSE(ads->rewardComplited || ads->rewardUnComplited);
    ads->fakeAdevertButton->onClick().Invoke();
    EXPECT_FALSE(ads->adCanvasGO->activeSelf());
    ads->ShowInterstitial([this] { log.push_back("c"); }, nullptr);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(ads->fakeAdevertText->text(), "ADVERTISEMENT");
    // The placeholder stands in for both kinds, so the SDK is asked to show neither.
    EXPECT_EQ(sdk.Count("show rewarded rew") + sdk.Count("show interstitial inter"), 0);
}

TEST_F(AdsManagerTest, NoRewardedAdReadyPaysThePlainRewardAtOnce) {
    Release();
    ShowRewarded();
    // With no ad to wait for, the plain reward comes inside the call itself and the game is never
    // left paused.
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(ads->rewardComplited || ads->rewardUnComplited || ads->rewardClicked);
    ExpectResumed();
}

TEST_F(AdsManagerTest, ARewardBeforeTheCloseGrantsOnceAndEveryEventReloads) {
    Release();
    sdk.rewardedReady = true;
    ShowRewarded();
    EXPECT_EQ(sdk.Count("show rewarded rew"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the game stands still under the ad";
    EXPECT_FLOAT_EQ(AudioListener::masterVolume(), 0.0f);
    sdk.onRewardedDisplayed("rew");
    sdk.onRewardedReceivedReward("rew", "reward", 1);
    sdk.onRewardedHidden("rew");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    ExpectResumed();
    // Counted after the three events and before their delayed reloads run: displayed, rewarded and
    // hidden each ask for one load within about two seconds, hence loads + 3.
    const int loads = sdk.Count("load rewarded rew");
    game.Seconds(2.1);
    EXPECT_EQ(sdk.Count("load rewarded rew"), loads + 3);
}

TEST_F(AdsManagerTest, ClosingARewardedAdEarlyPaysThePlainReward) {
    Release();
    sdk.rewardedReady = true;
    ShowRewarded();
    // The close settles the outcome: hidden without a reward pays "b", and the reward event that
    // arrives afterwards adds nothing to the log.
    sdk.onRewardedHidden("rew");
    sdk.onRewardedReceivedReward("rew", "reward", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    ExpectResumed();
}

TEST_F(AdsManagerTest, AnAdThatFailsToDisplayResumesAndReloadsWithoutCallbacks) {
    Release();
    sdk.rewardedReady = true;
    ShowRewarded();
    sdk.onRewardedDisplayFailed("rew", -24);
    // A failed display pays not even the plain reward, unlike an ad that was not ready; it only
    // resumes the game and loads again, once for the single event.
    EXPECT_TRUE(log.empty());
    ExpectResumed();
    const int loads = sdk.Count("load rewarded rew");
    game.Seconds(2.1);
    EXPECT_EQ(sdk.Count("load rewarded rew"), loads + 1);

    sdk.interstitialReady = true;
    ads->ShowInterstitial([this] { log.push_back("c"); }, nullptr);
    sdk.onInterstitialDisplayFailed("inter", -24);
    EXPECT_TRUE(log.empty());
    ExpectResumed();
}

TEST_F(AdsManagerTest, AnInterstitialRunsItsCallbackWhenClosedAndNotWhenNoneIsReady) {
    Release();
    ads->ShowInterstitial([this] { log.push_back("c"); }, nullptr);
    // An interstitial that is not ready drops its callback, so a caller cannot count on it to
    // continue.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sdk.Count("show interstitial inter"), 0);
    sdk.interstitialReady = true;
    ads->ShowInterstitial([this] { log.push_back("c"); }, nullptr);
    sdk.onInterstitialHidden("inter");
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
    ExpectResumed();
}

TEST_F(AdsManagerTest, ABannerHiddenWithinASecondIsStillCreatedAfterIt) {
    ads->ShowBanner();
    ads->HideBanner();
    // Hiding reaches the SDK at once, while showing waits about a second and is not cancelled by
    // the hide, so the banner is created after its own destroy call.
    EXPECT_EQ(sdk.Count("destroy banner ban"), 1);
    EXPECT_EQ(sdk.Count("create banner ban"), 0);
    game.Seconds(1.1);
    // Start-up alone leaves four calls in the list, so stepping back two from its end is valid.
    const std::vector<std::string> tail(sdk.calls.end() - 2, sdk.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"create banner ban", "show banner ban"}));
}

TEST_F(AdsManagerTest, WithoutBannersShowingDoesNothingButHidingStillAsks) {
    ads->isNeedBanner = false;
    ads->ShowBanner();
    game.Seconds(1.1);
    EXPECT_EQ(sdk.Count("create banner ban"), 0);
    // isNeedBanner holds back only the showing; the destroy call goes out even though no banner
    // was created.
    ads->HideBanner();
    EXPECT_EQ(sdk.Count("destroy banner ban"), 1);
}

class AdsKeyTest : public ::testing::Test {
protected:
    HeadlessGame game;
    ScriptedAdsSdk sdk;
};

TEST_F(AdsKeyTest, AMissingOrMalformedKeyIsLoggedOnceWithoutItAndAdsStayOff) {
    const std::string almost(85, 'k');
    const std::string spaced = std::string(85, 'k') + " ";
    // An empty key, one of 85 letters and the same one with a space after it are all refused; each
    // gets a game and an SDK of its own so that the counts start at zero.
    for (const std::string& key : {std::string(), almost, spaced}) {
        HeadlessGame run;
        ScriptedAdsSdk scripted;
        // Has to exist before the manager is built, or a warning given during the build would be
        // missed.
        LogCapture log;
        UI::CreateEventSystem(run.scene());
        nlohmann::json settings = nlohmann::json::parse(kTestAdsSettings);
        settings["ads"]["sdkKey"] = key;
        AdsBuilder::BuildAdsManager(run.scene(), &scripted, settings);
        run.Frames(3);
        // Three frames have run by now, so a warning repeated every frame would show up as more
        // than one.
        EXPECT_EQ(log.Count(LogLevel::Warning, "SDK key"), 1);
        // Every text contains the empty string, so the search for a leaked key makes sense only
        // for the other two.
        if (!key.empty()) {
            EXPECT_FALSE(log.Contains(key));
        }
        EXPECT_EQ(scripted.Count("initialize"), 0);
    }
}

TEST(AdsSceneTest, ASecondManagerRemovesItself) {
    HeadlessGame game;
    ScriptedAdsSdk sdk;
    UI::CreateEventSystem(game.scene());
    OruAdsManager* first = AdsBuilder::BuildAdsManager(game.scene(), &sdk, nlohmann::json::parse(kTestAdsSettings));
    // The first manager needs this frame to start and take Instance before the second is built;
    // the second then finds it taken and goes.
    game.Frames(1);
    AdsBuilder::BuildAdsManager(game.scene(), &sdk, nlohmann::json::parse(kTestAdsSettings));
    game.Frames(2);
    EXPECT_EQ(OruAdsManager::Instance, first);
    EXPECT_EQ(game.scene().FindObjectsOfType<OruAdsManager>().size(), 1u);
}

// The publisher's settings file is outside input too: a number a float cannot hold, or one out of
// its range, keeps the local SDK's default.
TEST(AdsSettingsTest, TheLocalSdkTakesOnlyNumbersWithinTheirRange) {
    struct Case {
        nlohmann::json ads;
        float fillRate;
        float loadLatency;
        int warnings;
    };
    // Each number is judged by itself: 1.5 is above the fill rate's range and 3601 above the
    // latency's, so that row keeps both defaults of 1 and warns twice. A JSON null counts as a
    // wrong value and warns, while an absent entry keeps the default silently.
    const Case cases[] = {
        {{{"fillRate", 0.25}, {"loadLatency", 2.5}}, 0.25f, 2.5f, 0},
        {{{"fillRate", 1e300}, {"loadLatency", -1e300}}, 1.0f, 1.0f, 2},
        {{{"fillRate", 1.5}, {"loadLatency", 3601}}, 1.0f, 1.0f, 2},
        {{{"fillRate", "half"}, {"loadLatency", nullptr}}, 1.0f, 1.0f, 2},
        {nlohmann::json::object(), 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        LogCapture log;
        // A new SDK for each case, so a kept value is really the default and not one left by the
        // row before.
        auto* sdk = game.scene().CreateObject("Ads SDK")->AddComponent<LocalAdsSdk>();
        AdsBuilder::ApplyAdsSdkSettings(*sdk, {{"ads", c.ads}});
        // Exact comparison is sound here, since 0.25, 2.5 and 1 have exact float values.
        EXPECT_EQ(sdk->fillRate, c.fillRate) << c.ads;
        EXPECT_EQ(sdk->loadLatency, c.loadLatency) << c.ads;
        EXPECT_EQ(log.Count(LogLevel::Warning, "Settings: ads."), c.warnings) << c.ads;
    }
}

}  // namespace
