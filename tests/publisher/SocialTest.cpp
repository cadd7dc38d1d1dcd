/*
 * Tests how two manager classes start the social SDK and how its sheet shares the game's pause
 * with an ad. A manager is given its sdk inside a scene batch and starts the initialisation; the
 * outcome comes within the next frames as an activation or a logged failure. Several tests also
 * search the log for the configured values, which must not turn up there. The last two tests are
 * about PauseArbiter, which keeps the time scale at 0 while a holder is left and then gives back
 * the earlier scale.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScene.h"
#include "HeadlessGame.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "publisher/FacebookManager.h"
#include "publisher/GameFacebookManager.h"

using namespace Engine;

namespace {

const char* kToken = "0123456789abcdef0123456789abcdef";

nlohmann::json GoodSettings() {
    return {{"appId", "4187302261954"}, {"clientToken", kToken}, {"displayName", "Reel Deep"}};
}

// The result lists the keys in a fixed order, joined by ", ", and is "" when the settings are
// complete. A value of the wrong type or form counts like a missing one, and settings that are not
// an object miss all three.
TEST(SocialSettingsTest, TheSdkNamesTheKeysItMissesAndNeverTheirValues) {
    struct Case {
        nlohmann::json settings;
        const char* problems;
    };
    const Case cases[] = {
        {GoodSettings(), ""},
        {nlohmann::json::object(), "appId, clientToken, displayName"},
        {{{"appId", "12ab"}, {"clientToken", kToken}, {"displayName", "Reel Deep"}}, "appId"},
        {{{"appId", "1234"}, {"clientToken", "short"}, {"displayName", "Reel Deep"}}, "clientToken"},
        {{{"appId", "1234"}, {"clientToken", kToken}, {"displayName", 7}}, "displayName"},
        {nlohmann::json::array(), "appId, clientToken, displayName"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalSocialSdk::SettingsProblems(c.settings), c.problems) << c.settings.dump();
}

// A bare scene with the local SDK; each copy of the manager is made as the scene would make it.
class SocialSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk = game.scene().CreateObject("Social SDK")->AddComponent<LocalSocialSdk>();
        game.Frames(1);
    }
    template <class Manager>
    Manager* Create() {
        // The batch stays open until the function returns, so the manager has its sdk before it is
        // started.
        const Scene::Batch batch(game.scene());
        auto* manager = game.scene().CreateObject(std::string("Manager"))->template AddComponent<Manager>();
        manager->sdk = sdk;
        return manager;
    }

    HeadlessGame game;
    LocalSocialSdk* sdk = nullptr;
};

// The two classes differ in their logging: the global one is silent on success and logs a failure
// as an error, while the Game one logs both outcomes at Info level.
TEST_F(SocialSdkTest, EachCopyLogsItsOwnLinesOnSuccessAndOnFailure) {
    struct Case {
        const char* name;
        bool game;        // Game::FacebookManager, else the global one
        bool fail;
        const char* line;  // "" : none
        LogLevel level;
    };
    const Case cases[] = {
        {"global, success", false, false, "", LogLevel::Info},
        {"global, failure", false, true, "Failed to Initialize the Facebook SDK", LogLevel::Error},
        {"Game, success", true, false, "Facebook initialized", LogLevel::Info},
        {"Game, failure", true, true, "Failed to Initialize the Facebook SDK", LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each row, because an SDK that is initialised already does not go through
        // its start again.
        HeadlessGame fresh;
        auto* local = fresh.scene().CreateObject("Social SDK")->AddComponent<LocalSocialSdk>();
        // The settings are good in each row, so a failure comes from the flag on the next line
        // alone. Both are set before a manager exists, since making one starts the initialisation.
        local->Configure(GoodSettings());
        local->failInitialization = c.fail;
        LogCapture log;
        {
            const Scene::Batch batch(fresh.scene());
            GameObject* object = fresh.scene().CreateObject("Manager");
            if (c.game)
                object->AddComponent<Game::FacebookManager>()->sdk = local;
            else
                object->AddComponent<FacebookManager>()->sdk = local;
        }
        // True before a frame has run: the end of the batch is enough to start it. The outcome is
        // checked only after the two frames below.
        EXPECT_TRUE(local->initStarted());
        EXPECT_EQ(local->locale(), "en_US");
        fresh.Frames(2);
        EXPECT_EQ(local->IsInitialized(), !c.fail);
        EXPECT_EQ(local->activations(), c.fail ? 0 : 1);
        if (*c.line) {
            EXPECT_EQ(log.Count(c.level, c.line), 1);
            // Together with the count above, this rules out a second line at another level.
            EXPECT_EQ(log.Entries().size(), 1u);
        } else {
            EXPECT_TRUE(log.Entries().empty());
        }
        for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find(kToken), std::string::npos);
    }
}

TEST_F(SocialSdkTest, BadSettingsFailTheInitialisationWithoutShowingTheirValues) {
    sdk->Configure({{"appId", "not digits"}, {"clientToken", kToken}, {"displayName", "Reel Deep"}});
    LogCapture log;
    Create<FacebookManager>();
    game.Frames(2);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to Initialize the Facebook SDK"), 1);
    // The warning has to name the key, so that the setting can be found, while the loop below
    // makes sure its value is left out.
    EXPECT_EQ(log.Count(LogLevel::Warning, "social.appId"), 1);
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.message.find("not digits"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(kToken), std::string::npos) << e.message;
    }
}

// The second manager raises the activations from 1 to 2 while it is being made, with no frame in
// between. It stays silent here, although the same class logs "Facebook initialized" when it has
// started the SDK itself.
TEST_F(SocialSdkTest, ALaterManagerOnAnInitialisedSdkReportsTheActivationAtOnce) {
    sdk->Configure(GoodSettings());
    Create<FacebookManager>();
    game.Frames(2);
    ASSERT_TRUE(sdk->IsInitialized());
    ASSERT_EQ(sdk->activations(), 1);
    LogCapture log;
    Create<Game::FacebookManager>();
    EXPECT_EQ(sdk->activations(), 2);
    game.Frames(2);
    EXPECT_EQ(sdk->activations(), 2) << "no second initialisation";
    EXPECT_TRUE(log.Entries().empty());
}

// Building the scene is enough to start the SDK. It is ready two frames later, with a single
// activation.
TEST(SocialSceneTest, DataManagerStartsTheSocialSdkAsTheLastStepOfItsStart) {
    GameScene s;
    ASSERT_NE(s.parts.facebook, nullptr);
    EXPECT_EQ(FacebookManager::Instance(), s.parts.facebook);
    EXPECT_TRUE(s.parts.facebook->gameObject().activeSelf());
    EXPECT_TRUE(s.parts.socialSdk->initStarted());
    s.game.Frames(2);
    EXPECT_TRUE(s.parts.socialSdk->IsInitialized()) << "the shipped settings block is complete";
    EXPECT_EQ(s.parts.socialSdk->activations(), 1);
}

// The ads manager and the social SDK's sheet both pause the game; whichever goes first, the game
// stays still until both are gone and then goes on at the speed it had.
class OverlapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is built with start off, so the rewarded ad can be made ready before anything
        // in the game asks for it.
        s.sdk.rewardedReady = true;
        s.Start();
    }
    void ShowAd() { s.ads().ShowRewarded([] {}, [] {}, nullptr); }
    void CloseAd() { s.SkipRewarded(); }
    void ShowSheet() {
        s.parts.socialSdk->ShowOverlay();
        s.game.Frames(1);
    }
    void CloseSheet() {
        // A real click, which must also reach the button while an ad is open, as in the rows where
        // the sheet closes first.
        ASSERT_TRUE(s.Click(*s.parts.socialSdk->closeButton()));
        s.game.Frames(1);
    }
    float Scale() const { return Time::timeScale(); }

    GameScene s{{.start = false, .release = true, .scriptedAds = true}};
};

TEST_F(OverlapTest, AnAdAndTheSocialSheetInEitherOrderKeepTheGameStillUntilBothAreGone) {
    struct Case {
        const char* name;
        bool adFirst;
        bool adClosesFirst;
    };
    const Case cases[] = {
        {"ad, sheet, ad closes, sheet closes", true, true},
        {"ad, sheet, sheet closes, ad closes", true, false},
        {"sheet, ad, ad closes, sheet closes", false, true},
        {"sheet, ad, sheet closes, ad closes", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also checks that the row before has given the scale back.
        ASSERT_FLOAT_EQ(Scale(), 1.0f);
        if (c.adFirst) {
            ShowAd();
            ShowSheet();
        } else {
            ShowSheet();
            ShowAd();
        }
        EXPECT_FLOAT_EQ(Scale(), 0.0f);
        // Game time is compared as well as the scale: it may not move while one of the two is
        // left, and it has to move on once both are gone.
        const double before = Time::time();
        if (c.adClosesFirst)
            CloseAd();
        else
            CloseSheet();
        s.game.Frames(3);
        EXPECT_FLOAT_EQ(Scale(), 0.0f) << "one of them still covers the game";
        EXPECT_DOUBLE_EQ(Time::time(), before);
        if (c.adClosesFirst)
            CloseSheet();
        else
            CloseAd();
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        EXPECT_FALSE(PauseArbiter::IsHeld());
        s.game.Frames(2);
        EXPECT_GT(Time::time(), before);
    }
}

// The first hold keeps the scale of 0.5 and sets 0; the last release brings back 0.5, not 1. Two
// holds by "ad" count as one, so a single release leaves "social" as the only holder.
TEST(PauseArbiterTest, EachHolderGivesBackOnlyItsOwnHoldAndTheScaleBeforeComesBack) {
    HeadlessGame game;
    Time::SetTimeScale(0.5f);
    PauseArbiter::Hold("ad");
    PauseArbiter::Hold("ad");
    PauseArbiter::Hold("social");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    PauseArbiter::Release("ad");
    PauseArbiter::Release("window away");  // holds nothing
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(PauseArbiter::Holders(), std::vector<std::string>{"social"});
    PauseArbiter::Release("social");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Releasing again with no holder left may not change the scale.
    PauseArbiter::Release("social");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The scale is static and would otherwise carry over into the next test.
    Time::SetTimeScale(1.0f);
}

}  // namespace
