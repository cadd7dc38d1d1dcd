/*
 * Checks the values and prices of the three upgrades, and what a start writes, loads and hands on.
 * Most tests replace the configuration with a 64-level table whose entries are easy to compute,
 * set a level directly and compare the results. Level -1 means nothing bought, so the start values
 * apply, and level n reads entry n. The last tests restart the scene to see that saved values come
 * back and reach the hook, the panel and the bait.
 */
#include <gtest/gtest.h>

#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

// Length runs from 40 at level 0 to 670 at level 63, and the catch from 4 to 67. The start values
// lie one step below the first entries.
MainConfig SixtyFourLevels() {
    MainConfig config;
    UpgradesConfig& u = config.upgradesConfig;
    u.offlineEarnStart = 3;
    u.maxFishesStart = 3;
    u.lengthStart = 30;
    u.rewardUpgradeCount = 3;
    for (int i = 0; i < 64; ++i) {
        u.lengthLine.push_back(40 + 10 * i);
        u.maxFishes.push_back(4 + i);
    }
    return config;
}

class UpgradeModelTest : public ::testing::Test {
protected:
    GameScene s;
    MainConfig config = SixtyFourLevels();
    DataManager& data() { return *DataManager::Instance(); }
    // Hands over a pointer to the fixture's own table, so call it before reading values. Tests
    // that skip it run on the configuration the scene loaded.
    void Use() { data().mainConfig = &config; }
};

TEST_F(UpgradeModelTest, AFreshInstallStartsAtTheStartValuesAndFirstPrices) {
    Use();
    EXPECT_EQ(data().numLength, -1);
    EXPECT_EQ(data().numCatch, -1);
    EXPECT_EQ(data().numEarn, -1);
    EXPECT_EQ(data().GetLength(), 30);
    EXPECT_EQ(data().GetCatch(), 3);
    EXPECT_EQ(data().GetEarn(), 3);
    EXPECT_EQ(data().GetEarnValue(), 2);
    EXPECT_EQ(data().GetPriceEarn(), 280);
    EXPECT_EQ(data().GetPriceLength(), (40 - 30) * 130);
    EXPECT_EQ(data().GetPriceCatch(), (4 - 3) * 150);
}

TEST_F(UpgradeModelTest, OfflineEarningsFollowTheirFormula) {
    Use();
    // Index 0 belongs to level -1, hence level + 1. The steps between values are 2, 3, 4, 5, 6,
    // and each price is 70 times the square of its step: 2 * 2 * 70 = 280, 6 * 6 * 70 = 2520.
    const int values[] = {3, 5, 8, 12, 17, 23};
    const int prices[] = {280, 630, 1120, 1750, 2520};
    for (int level = -1; level <= 4; ++level) {
        data().numEarn = level;
        EXPECT_EQ(data().GetEarn(), values[level + 1]) << level;
        // There is one price fewer than there are values, so level 4 would read past the end of
        // prices.
        if (level <= 3) {
            EXPECT_EQ(data().GetPriceEarn(), prices[level + 1]) << level;
        }
        if (level >= 0) {
            EXPECT_EQ(data().GetEarnValue(), level + 3) << level;
        }
    }
}

TEST_F(UpgradeModelTest, AtTheLastLevelTheNextStepReadsTheStartValues) {
    Use();
    data().numLength = 63;
    data().numEarn = 63;
    data().numCatch = 63;
    // Entry 64 does not exist, so the step is counted to the start value and turns negative: 30 -
    // 670 = -640 for length, 3 - 67 = -64 for the catch. Offline earnings reach 2147 at level 63,
    // and 3 - 2147 = -2144.
    EXPECT_EQ(data().GetLengthValue(), 30 - config.upgradesConfig.lengthLine[63]);
    EXPECT_EQ(data().GetCatchValue(), 3 - config.upgradesConfig.maxFishes[63]);
    EXPECT_EQ(data().GetEarnValue(), -2144);
}

TEST_F(UpgradeModelTest, RaisingStopsAtTheLastEntryExceptForOfflineEarnings) {
    Use();
    data().numLength = 63;
    data().numCatch = 63;
    // Removed first, so that a key found afterwards could only come from the raise itself.
    Preferences::DeleteKey("numLength");
    Preferences::DeleteKey("numCatch");
    data().UpLength();
    data().UpCatch();
    EXPECT_EQ(data().numLength, 63);
    EXPECT_FALSE(Preferences::HasKey("numLength"));
    EXPECT_FALSE(Preferences::HasKey("numCatch"));
    // Offline earnings come from a formula and not from a table, so 80 is no limit and the raise
    // is saved.
    data().numEarn = 80;
    data().UpEarn();
    EXPECT_EQ(Preferences::GetInt("numEarn"), 81);
}

TEST_F(UpgradeModelTest, AnyUpgradeIsBuyableFromTheCheapestPrice) {
    Use();
    // The first prices are 280, 1300 and 150. With 149 coins none is within reach, and exactly 150
    // is enough.
    s.bait().AddMoney(149);
    EXPECT_FALSE(data().CheckForBuyAnyUpgrade());
    s.bait().AddMoney(1);
    EXPECT_TRUE(data().CheckForBuyAnyUpgrade());
}

TEST_F(UpgradeModelTest, TheCastCounterIsLoggedAndSurvivesRestarts) {
    LogCapture log;
    s.StopBarAt(80.0f);
    EXPECT_EQ(data().CatchCount(), 1);
    EXPECT_TRUE(log.Contains("CatchCount: 1"));
    s.Restart();
    EXPECT_EQ(DataManager::Instance()->CatchCount(), 1);
}

TEST(FirstRunTest, WritesTheMultipliersAndTheMarkerAndTheSecondStartLoadsThem) {
    GameScene s;
    EXPECT_EQ(Preferences::GetString("SavedGame"), "yes");
    for (const char* key : {"LengthMultiplier", "StrengthMultiplier", "OfflineEarnMultiplier"})
        EXPECT_FLOAT_EQ(Preferences::GetFloat(key), 1.25f) << key;
    // The flush is what puts them in the file: a fresh process reads them from there.
    Preferences::WaitForCommit();
    // Differs from the first-run 1.25, so a second start that wrote the defaults again would be
    // noticed.
    Preferences::SetFloat("LengthMultiplier", 1.5f);
    Preferences::Save();
    s.Restart();
    EXPECT_FLOAT_EQ(s.game.scene().FindObjectOfType<ButtonScript>()->lMultiplier, 1.5f);
}

TEST(StartOrderTest, DataManagerStartsTheHookThenThePanelThenTheBait) {
    GameScene s;
    // The saved levels are in place before anyone reads them.
    Preferences::SetInt("numLength", 2);
    Preferences::SetInt("numCatch", 1);
    Preferences::Save();
    s.Restart();
    DataManager& data = *DataManager::Instance();
    EXPECT_FLOAT_EQ(s.hook().depth, -static_cast<float>(data.GetLength()));
    EXPECT_EQ(s.bait().maxCatch, data.GetCatch());
    // The panel's Init ran after the hook's first refresh, and the panel refreshed its labels
    // once more before it was first drawn: Init's English forms never reach the screen.
    auto* panel = s.game.scene().FindObjectOfType<ButtonScript>();
    EXPECT_EQ(panel->DepthValue->text(), "+ " + std::to_string(data.GetLengthValue()) + " m");
    // Init writes the unit without a space, so the space seen above shows that a refresh came
    // after it.
    panel->Init();
    EXPECT_EQ(panel->DepthValue->text(), "+ " + std::to_string(data.GetLengthValue()) + "m");
}

}  // namespace
