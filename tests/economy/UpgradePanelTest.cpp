/*
 * Drives the upgrade panel in a running GameScene and checks what a step costs, when an ad
 * replaces the price, what a purchase stores, and how labels and settings react. The fixture lends
 * the scene its own config and a scripted ad SDK, so a test sets the offer rhythm and the ad's
 * readiness, refreshes or runs frames, clicks, and then reads buttons, levels and Preferences.
 * Levels count from -1, which means nothing bought, so a first purchase gives level 0. The last
 * test needs no fixture and plays a whole session: cast, payout, purchase and restart.
 */
#include <gtest/gtest.h>

#include "ads/OruAdsManager.h"
#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/device/LanguageRules.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"
#include "support/GameScene.h"
#include "support/ScriptedAdsSdk.h"

using namespace Engine;

namespace {

class UpgradePanelTest : public ::testing::Test {
protected:
    // The tests write to config, so the scene's config is copied first and mainConfig is then
    // pointed at the copy. Changes to rewardUpgradeCount stay in this fixture, while the remaining
    // values are the ones the scene already had.
    void SetUp() override {
        config = s.data().config();
        s.data().mainConfig = &config;
        s.ads().sdk = &sdk;
    }
    GameScene s;
    MainConfig config;
    ScriptedAdsSdk sdk;
    ButtonScript& panel() { return s.panel(); }
    DataManager& data() { return s.data(); }
    void Refresh() { s.panel().CheckUpgradeButtons(); }
    std::string Text(const char* key) { return Oru::Localization::LocalizationService::Instance()->GetTextByKey(key); }
};

TEST_F(UpgradePanelTest, EveryThirdStepIsOfferedForAnAdWhenOneIsReady) {
    config.upgradesConfig.rewardUpgradeCount = 3;
    sdk.rewardedReady = true;
    struct Case {
        int level;
        bool offered;
    };
    // The step on offer is number level + 2, and it needs an ad when that number divides by 3.
    // Level 1 leads to step 3, level 4 to step 6 and level 7 to step 9; level 3 leads to step 5,
    // which is sold for coins.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {7, true}};
    for (const Case& c : cases) {
        data().numLength = c.level;
        Refresh();
        EXPECT_EQ(panel().depthRew, c.offered) << c.level;
        EXPECT_EQ(s.panel().rewLength->activeSelf(), c.offered) << c.level;
        EXPECT_EQ(panel().DepthPrice->gameObject().activeSelf(), !c.offered) << c.level;
        EXPECT_EQ(panel().lengthButton->interactable(), c.offered) << "no coins: only an offered step is clickable";
    }
}

TEST_F(UpgradePanelTest, WithACountOfOneEveryStepNeedsAnAdUnlessNoneIsReady) {
    config.upgradesConfig.rewardUpgradeCount = 1;
    sdk.rewardedReady = true;
    Refresh();
    EXPECT_TRUE(panel().depthRew && panel().catchRew && panel().earnRew);
    sdk.rewardedReady = false;
    Refresh();
    EXPECT_FALSE(panel().depthRew || panel().catchRew || panel().earnRew);
    EXPECT_TRUE(panel().DepthPrice->gameObject().activeSelf());
}

TEST_F(UpgradePanelTest, TheLastLevelShowsMaxAndIsDisabledEvenWithAnOffer) {
    config.upgradesConfig.rewardUpgradeCount = 1;
    sdk.rewardedReady = true;
    // With this much money and a ready ad, neither missing coins nor a missing ad should explain a
    // disabled button; what is left is the end of the table.
    s.bait().AddMoney(100000000);
    // Levels index lengthLine from 0, so size - 1 is the last entry and there is no next step to
    // price or to offer.
    data().numLength = static_cast<int>(config.upgradesConfig.lengthLine.size()) - 1;
    Refresh();
    EXPECT_FALSE(panel().lengthButton->interactable());
    EXPECT_FALSE(panel().depthRew);
    EXPECT_FALSE(s.panel().rewLength->activeSelf());
    EXPECT_FALSE(panel().DepthPrice->gameObject().activeSelf());
    EXPECT_EQ(panel().DepthValue->text(), Text("MAX"));
}

TEST_F(UpgradePanelTest, TheButtonIsPressableExactlyFromItsPrice) {
    const int price = data().GetPriceLength();
    // One coin short must fail and the exact price must pass, which pins the comparison to money
    // >= price.
    s.bait().AddMoney(price - 1);
    Refresh();
    EXPECT_FALSE(panel().lengthButton->interactable());
    s.bait().AddMoney(1);
    Refresh();
    EXPECT_TRUE(panel().lengthButton->interactable());
}

TEST_F(UpgradePanelTest, APaidLengthStepStoresMoneyAndTheMultiplier) {
    const int price = data().GetPriceLength();
    s.bait().AddMoney(price + 5);
    Refresh();
    const float before = panel().lMultiplier;
    ASSERT_TRUE(s.Click(*panel().lengthButton));
    EXPECT_EQ(s.bait().Earnings(), 5);
    EXPECT_EQ(data().numLength, 0);
    EXPECT_EQ(Preferences::GetInt("numLength"), 0);
    // The default of -1 makes a key that was never written differ from the balance expected here.
    EXPECT_EQ(Preferences::GetInt("Money", -1), 5);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("LengthMultiplier"), before + 0.01f);
    // The hook takes the new length with its sign turned. GetLength is read after the purchase, so
    // it already belongs to level 0.
    EXPECT_FLOAT_EQ(s.hook().depth, -static_cast<float>(data().GetLength()));
}

TEST_F(UpgradePanelTest, APaidCatchStepStoresOnlyMoneyBesidesTheLevel) {
    const int price = data().GetPriceCatch();
    s.bait().AddMoney(price);
    // A marker value: if buying a catch step wrote the multiplier too, the 9.0 would be replaced
    // and the check below would fail.
    Preferences::SetFloat("LengthMultiplier", 9.0f);
    Refresh();
    ASSERT_TRUE(s.Click(*panel().strengthButton));
    EXPECT_EQ(Preferences::GetInt("numCatch"), 0);
    EXPECT_EQ(Preferences::GetInt("Money", -1), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("LengthMultiplier"), 9.0f);
    EXPECT_EQ(s.bait().maxCatch, data().GetCatch());
}

TEST_F(UpgradePanelTest, TooLittleMoneyBuysNothing) {
    EXPECT_FALSE(s.Click(*panel().offlineEarnButton));
    // The handler itself checks the price too: a click and a payout can land in one frame.
    panel().onClickOfflineEarn();
    EXPECT_EQ(data().numEarn, -1);
    EXPECT_FALSE(Preferences::HasKey("numEarn"));
}

TEST_F(UpgradePanelTest, AnOfferedStepIsGrantedByTheAdWithoutCoins) {
    config.upgradesConfig.rewardUpgradeCount = 1;
    sdk.rewardedReady = true;
    Refresh();
    ASSERT_TRUE(s.Click(*panel().strengthButton));  // development build: granted at once
    EXPECT_EQ(data().numCatch, 0);
    EXPECT_EQ(s.bait().Earnings(), 0);
    EXPECT_FALSE(Preferences::HasKey("Money"));
}

// The ad offer of a step lasts only while an ad is ready: without one the step shows its price and
// a tap buys it with coins; when an ad loads, the offer is back. No refresh is asked for.
TEST_F(UpgradePanelTest, AnAdOfferedStepFollowsTheAdAndCostsCoinsWithoutOne) {
    // Turns the development build off for this test and puts the old value back in the destructor,
    // so a failed ASSERT that leaves early does not leak the setting into later tests.
    struct ReleaseBuild {
        bool was = Device::isDevelopmentBuild();
        ReleaseBuild() { Device::SetDevelopmentBuild(false); }
        ~ReleaseBuild() { Device::SetDevelopmentBuild(was); }
    } release;
    config.upgradesConfig.rewardUpgradeCount = 3;
    data().numLength = 1;  // the next step is the third
    const int price = data().GetPriceLength();
    // Enough for the step in both states, so the button must stay clickable whether the step is
    // offered or sold.
    s.bait().AddMoney(price + 100);
    // Readiness goes on and off twice and ends on false, so the click after the loop meets a step
    // sold for coins.
    for (const bool ready : {true, false, true, false}) {
        sdk.rewardedReady = ready;
        // A plain frame instead of Refresh: the panel has to notice the ad by itself.
        s.game.Frames(1);
        EXPECT_EQ(s.panel().rewLength->activeSelf(), ready) << ready;
        EXPECT_EQ(panel().DepthPrice->gameObject().activeSelf(), !ready) << ready;
        EXPECT_TRUE(panel().lengthButton->interactable()) << ready;
    }
    ASSERT_TRUE(s.Click(*panel().lengthButton));
    EXPECT_EQ(data().numLength, 2);
    EXPECT_EQ(s.bait().Earnings(), 100);
    EXPECT_EQ(sdk.Count("show rewarded " + OruAdsManager::Instance->maxRewardedId), 0) << "no ad was asked for";
}

TEST_F(UpgradePanelTest, TheLabelsKeepTheirFirstFormsUntilTheFirstRefresh) {
    // The panel refreshes once before it is first drawn; Init writes the first forms again.
    panel().Init();
    // The first forms differ from the refreshed ones in their spacing, as in 5m against 5 m, and
    // in the fixed English word Fishes, which ignores both number and language.
    EXPECT_EQ(panel().DepthValue->text(), "+ " + std::to_string(data().GetLengthValue()) + "m");
    EXPECT_EQ(panel().StrengthValue->text(), "+ " + std::to_string(data().GetCatchValue()) + " Fishes");
    EXPECT_EQ(panel().offlineEarnValueText->text(), "+ 2/min");
    Refresh();
    EXPECT_EQ(panel().DepthValue->text(), "+ " + std::to_string(data().GetLengthValue()) + " m");
    EXPECT_EQ(panel().StrengthValue->text(), "+ " + std::to_string(data().GetCatchValue()) + " " +
                                                 Oru::Localization::LocalizationService::Instance()->GetPluralTextByKey(
                                                     "FISH_UNIT", data().GetCatchValue()));
    EXPECT_EQ(panel().offlineEarnValueText->text(), "+ 2 /min");
    EXPECT_EQ(panel().DepthPrice->text(), std::to_string(data().GetPriceLength()));
}

TEST_F(UpgradePanelTest, TheMoneyButtonAddsAMillionAndTheLabelCountsUpToIt) {
    ASSERT_TRUE(s.Click(*panel().btnCheat));
    EXPECT_EQ(s.bait().Earnings(), 1000000);
    // The balance changes at the click while the label rolls up to it over several frames, so the
    // text is awaited, not read at once.
    ASSERT_TRUE(s.RunUntil([&] { return s.payout().money->text() == "$ 1 000 000"; }, 10.0));
}

TEST_F(UpgradePanelTest, MutingTogglesTheMasterVolume) {
    ASSERT_TRUE(s.Click(*panel().btnOpenSettings));
    ASSERT_TRUE(s.Click(*panel().muteButton));
    EXPECT_FLOAT_EQ(AudioListener::masterVolume(), 0.0f);
    ASSERT_TRUE(s.Click(*panel().muteButton));
    EXPECT_FLOAT_EQ(AudioListener::masterVolume(), 1.0f);
}

TEST_F(UpgradePanelTest, TheLanguageSwitchRelabelsThePanelAtOnce) {
    auto* localization = Oru::Localization::LocalizationService::Instance();
    // The service is shared through Instance(), so the language found here is set again at the end
    // for the tests that follow.
    const std::string before = localization->Localization();
    ASSERT_TRUE(s.Click(*panel().btnOpenSettings));
    auto* title = panel().settingsPanel->GetComponentInChildren<UI::Text>(true);
    ASSERT_EQ(title->text(), Text("SETTINGS"));
    ASSERT_TRUE(s.Click(*panel().languageButton));
    EXPECT_NE(localization->Localization(), before);
    // The same text object is read again without reopening the panel, while Text() now looks in
    // the new language, so a stale label shows up.
    EXPECT_EQ(title->text(), Text("SETTINGS")) << "in the new language";
    EXPECT_EQ(panel().languageText->text(),
              LanguageRules::NativeName(DeviceLanguage::LocaleIdOf(localization->Localization())))
        << "the language by its own name";
    localization->Localization(before);
}

TEST_F(UpgradePanelTest, EveryLanguageHasThePanelsTexts) {
    auto* localization = Oru::Localization::LocalizationService::Instance();
    const std::string before = localization->Localization();
    for (const char* language : {"English", "Russian", "German", "Chinese", "Turkish"}) {
        localization->Localization(language);
        for (const char* key : {"LENGTH", "STRENGTH", "EARNINGS", "MAX", "FREE", "FISH_UNIT", "SETTINGS", "SOUND",
                                "VIBRATION", "LANGUAGE", "RATE_US", "TROPHIES"})
            EXPECT_EQ(localization->GetTextByKey(key).find("[ERROR"), std::string::npos) << language << " " << key;
    }
    localization->Localization(before);
}

TEST(SessionTest, CastEarnBuyRestartAndFindItAllAsItWas) {
    GameScene s;
    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
    // Whatever the bait hooks, the cast is worth at least the first length step.
    s.bait().totalEarningSingleCatch += DataManager::Instance()->GetPriceLength();
    const int total = s.bait().totalEarningSingleCatch;
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle"; }));
    ASSERT_TRUE(s.CollectPayout());
    s.game.Frames(2);
    // Fish hooked on the way up add to the total too.
    ASSERT_GE(s.bait().Earnings(), total);
    EXPECT_EQ(Preferences::GetInt("Money", -1), s.bait().Earnings()) << "the payout is stored";
    auto* panel = s.game.scene().FindObjectOfType<ButtonScript>();
    ASSERT_TRUE(panel->lengthButton->interactable());
    const UI::Rect& button = *panel->lengthButton->GetComponent<UI::Rect>();
    const UI::RectF on = button.ScreenRect();
    // The button's rectangle is in backend pixels while Tap takes a 1080 by 1920 space, so the
    // centre is scaled. On a backend 540 wide sx is 2, and a centre at x 270 is tapped at 540.
    const float sx = 1080.0f / static_cast<float>(s.game.runtime().backend().width());
    const float sy = 1920.0f / static_cast<float>(s.game.runtime().backend().height());
    s.Tap(on.center().x * sx, on.center().y * sy);
    ASSERT_TRUE(s.RunUntil([&] { return DataManager::Instance()->numLength == 0; }, 2.0));
    const int64_t money = s.bait().Earnings();
    const float depth = s.hook().depth;
    EXPECT_EQ(s.hook().HOOK_STATE, "idle") << "the tap bought and did not cast";

    // From here on things are read through the scene and DataManager::Instance() again; the panel
    // and button pointers belong to the run before the restart.
    s.Restart();
    EXPECT_EQ(s.bait().Earnings(), money);
    EXPECT_EQ(DataManager::Instance()->numLength, 0);
    EXPECT_FLOAT_EQ(s.hook().depth, depth);
}

}  // namespace
