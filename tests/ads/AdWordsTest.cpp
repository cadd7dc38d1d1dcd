/*
 * Reads the title of the local SDK's full-screen ad in each shipped language and compares it with
 * the texts of the localization service. Every language goes through four cases, rewarded or
 * interstitial, with and without consent, and the language is switched both before the ad and
 * while it shows. Mismatches are gathered in one list and reported together at the end, so a
 * single run names each faulty language and moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/OruAdsManager.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UIText.h"
#include "publisher/LocalizationService.h"
#include "support/GameScene.h"
#include "support/ShippedLanguages.h"

using namespace Engine;
using Oru::Localization::LocalizationService;

namespace {

// The shipped scene as a release build plays it, the local ads SDK filling every load at once and
// its countdowns short; the ads are asked for through the game's ads manager.
class AdWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The overrides are static and outlive the scene, so they are set before it is built and
        // reset in TearDown, or they would reach later tests.
        LocalAdsSdk::fillRateOverride = 1.0f;
        LocalAdsSdk::loadLatencyOverride = 0.1f;
        s = std::make_unique<GameScene>(GameScene::Options{.release = true});
        sdk = s->parts.adsSdk;
        // Short, yet the rewarded countdown has to outlast the three frames in which the language
        // is switched, because the title changes once the reward is earned.
        sdk->rewardedSeconds = 1.0f;
        sdk->interstitialSeconds = 0.5f;
        before = words().Localization();
    }
    void TearDown() override {
        words().Localization(before);
        s.reset();
        LocalAdsSdk::fillRateOverride.reset();
        LocalAdsSdk::loadLatencyOverride.reset();
    }
    LocalizationService& words() { return *LocalizationService::Instance(); }

    std::unique_ptr<GameScene> s;
    // Belongs to the scene and is not to be used after s.reset().
    LocalAdsSdk* sdk = nullptr;
    std::string before;
};

// A full-screen ad is read like any other screen: its kind, what a rewarded one asks, whether it
// is personalised and the reward's news are in the language shown, chosen before the ad or while
// it is on screen, and they fit the ad's title.
TEST_F(AdWordsTest, TheFullScreenAdSpeaksTheLanguageShown) {
    struct Case {
        bool rewarded;
        bool consent;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // Builds the expected title in the language set at the moment of the call, so the language has
    // to be chosen first. A rewarded ad gives three lines, an interstitial two, without the line
    // about watching to the end.
    const auto title = [&](const Case& c) {
        std::string text = words().GetTextByKey(c.rewarded ? "AD_SCREEN_REWARDED" : "AD_SCREEN_INTERSTITIAL");
        if (c.rewarded) text += "\n" + words().GetTextByKey("AD_SCREEN_WATCH");
        return text + "\n" + words().GetTextByKey(c.consent ? "AD_PERSONALISED" : "AD_NOT_PERSONALISED");
    };
    words().Localization("English");
    std::vector<std::string> english;
    for (const Case& c : cases) english.push_back(title(c));
    const std::string englishReward = words().GetTextByKey("AD_REWARD_EARNED");
    EXPECT_EQ(english[0], "REWARDED AD\nWATCH TO THE END FOR YOUR REWARD\nPERSONALISED");
    EXPECT_EQ(english[3], "ADVERTISEMENT\nNOT PERSONALISED");
    EXPECT_EQ(englishReward, "REWARD EARNED");

    std::vector<std::string> problems;
    // Label and expectation come from the same service, so equality alone would let a missing or
    // untranslated text through. An [ERROR mark in the wanted text, or a text equal to the English
    // one in another language, is therefore a problem too. Without a label, shown is "no title",
    // which differs from the wanted text and ends the condition before label is dereferenced.
    const auto check = [&](const std::string& language, const std::string& wanted, const std::string& inEnglish,
                           const std::string& when) {
        const UI::Text* label = sdk->titleText();
        const std::string shown = label ? label->text() : "no title";
        if (!sdk->isShowingAd() || shown != wanted || wanted.find("[ERROR") != std::string::npos ||
            (language != "English" && wanted == inEnglish) || !label->FitsItsBox())
            problems.push_back(language + ", " + when + ": '" + shown + "'");
    };
    for (const std::string& language : ShippedLanguages()) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const std::string what = std::string(c.rewarded ? "rewarded" : "interstitial") +
                                     (c.consent ? ", personalised" : ", not personalised");
            words().Localization(language);
            sdk->SetHasUserConsent(c.consent);
            // The ad shown in the previous case is used up, so the next one has to finish loading
            // before it can be asked for.
            ASSERT_TRUE(s->RunUntil([&] {
                return c.rewarded ? OruAdsManager::IsAvailableRewarded() : OruAdsManager::IsAvailableInterstitial();
            }, 5.0)) << language << ", " << what;
            if (c.rewarded)
                s->ads().ShowRewarded(nullptr, nullptr, nullptr);
            else
                s->ads().ShowInterstitial(nullptr, nullptr);
            // The title is read one frame after the show or a language change, which gives the ad
            // time to write it.
            s->game.Frames(1);
            check(language, title(c), english[i], what + ", chosen before the ad shows");
            words().Localization("English");
            s->game.Frames(1);
            check("English", english[i], english[i], what + ", English while it shows");
            words().Localization(language);
            s->game.Frames(1);
            check(language, title(c), english[i], what + ", chosen while it shows");
            // The reward's news replaces the title only when the countdown is over; an
            // interstitial has no such news and goes straight to the close.
            ASSERT_TRUE(s->RunUntil([&] { return sdk->secondsLeft() == 0; }, 5.0));
            s->game.Frames(1);
            if (c.rewarded) {
                check(language, words().GetTextByKey("AD_REWARD_EARNED"), englishReward, what + ", its reward earned");
                // No frame runs between these changes and the check, so the label has to be right
                // as soon as the language is set.
                words().Localization("English");
                words().Localization(language);
                check(language, words().GetTextByKey("AD_REWARD_EARNED"), englishReward,
                      what + ", its reward earned, chosen again");
            }
            sdk->CloseAd();
            ASSERT_FALSE(sdk->isShowingAd());
            s->game.Frames(2);
        }
    }
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

}  // namespace
