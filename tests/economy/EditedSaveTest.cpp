/*
 * Puts out-of-range levels, balances and time stamps into the saved preferences, starts the game
 * on them, and checks that play begins with bounded values and at most one warning. One test runs
 * a table of edits through the same scene, restarting it for each row, so that a row depends on
 * its own edit and not on the row before. A second test takes a balance up to the 64-bit limit
 * through a real payout and follows it to the saved text and the label. The last one swaps in
 * shorter upgrade tables between building the scene and its first frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "core/MainConfig.h"
#include "economy/MoneyStore.h"
#include "economy/OfflineEarningTimer.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int32_t kMostInt = std::numeric_limits<int32_t>::max();

// The packed stamp of an instant the clock's nanoseconds cannot hold (year 9999), built from its
// seconds as the save would carry it.
std::string StampOfYear9999() {
    // In nanoseconds this instant would be about 2.5 × 10²⁰, past the 9.2 × 10¹⁸ an int64_t holds,
    // so the date stays in whole seconds. In ticks it is about 3.2 × 10¹⁸, which fits and leaves
    // bit 63 free for the flag.
    const auto seconds = std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{9999} / 6 / 1}};
    const int64_t ticks = seconds.time_since_epoch().count() * 10'000'000 + LocalTimeStamp::kUnixEpochTicks;
    return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | (1ULL << 63)));
}

// The levels expected after the start. −1 is what a level reads as with nothing saved, so a row
// that edits only money or the stamp can leave this as {}.
struct Levels {
    int length = -1;
    int catchLimit = -1;
    int earn = -1;
};

struct EditedSave {
    const char* name;
    std::function<void()> edit;  // runs with the store open, before the game starts
    Levels levels;
    // The balance the game must hold after the start. A negative stored balance is brought to 0,
    // while one near the top is kept to the last coin.
    int64_t money = 0;
    const char* warning = nullptr;  // what the one warning says; nullptr: the save is fine as it is
};

void SetLevel(const char* key, int32_t level) { Preferences::SetInt(key, level); }

class EditedSaveTest : public ::testing::Test {
protected:
    void SetUp() override { s.Start(); }

    GameScene s{{.start = false, .scriptedAds = true}};
};

// Rows sit on both sides of the bound: 63 is the last level and passes silently, 64 comes down to
// 63 with a warning, and −5 comes up to −1. Some rows give only the start of the warning, which is
// enough because the count is made by matching part of the text.
TEST_F(EditedSaveTest, EveryEditedValueStartsTheGameBoundedWithOneWarning) {
    const EditedSave cases[] = {
        {"length −5", [] { SetLevel("numLength", -5); }, {-1, -1, -1}, 0, "numLength -5 is outside its table; using -1"},
        {"length 63, the last", [] { SetLevel("numLength", 63); }, {63, -1, -1}, 0, nullptr},
        {"length 64", [] { SetLevel("numLength", 64); }, {63, -1, -1}, 0, "numLength 64 is outside its table; using 63"},
        {"length 10⁵", [] { SetLevel("numLength", 100000); }, {63, -1, -1}, 0, "numLength 100000"},
        {"length 2³¹−1", [] { SetLevel("numLength", kMostInt); }, {63, -1, -1}, 0, "numLength 2147483647"},
        {"catch 64", [] { SetLevel("numCatch", 64); }, {-1, 63, -1}, 0, "numCatch 64 is outside its table; using 63"},
        {"catch 2³¹−1", [] { SetLevel("numCatch", kMostInt); }, {-1, 63, -1}, 0, "numCatch 2147483647"},
        {"catch −5", [] { SetLevel("numCatch", -5); }, {-1, -1, -1}, 0, "numCatch -5"},
        {"offline 10⁵", [] { SetLevel("numEarn", 100000); }, {-1, -1, 63}, 0, "numEarn 100000 is outside its table; using 63"},
        {"offline 2³¹−1", [] { SetLevel("numEarn", kMostInt); }, {-1, -1, 63}, 0, "numEarn 2147483647"},
        {"balance near 2⁶³", [] { Preferences::SetString("Money64", std::to_string(kMost - 5)); }, {}, kMost - 5, nullptr},
        {"negative balance", [] { Preferences::SetString("Money64", "-5"); }, {}, 0, "stored balance -5 is negative"},
        {"smallest balance", [] { Preferences::SetString("Money64", std::to_string(std::numeric_limits<int64_t>::min())); },
         {}, 0, "is negative"},
        {"negative low bits only", [] { Preferences::DeleteKey("Money64"); Preferences::SetInt("Money1", -1); }, {}, 0,
         "stored balance -1 is negative"},
        {"stamp 0", [] { Preferences::SetString("SavedTimeOld", "0"); }, {}, 0, "time stamp 0 is not a time"},
        {"stamp 1", [] { Preferences::SetString("SavedTimeOld", "1"); }, {}, 0, "time stamp 1 is not a time"},
        {"stamp in the year 9999", [] { Preferences::SetString("SavedTimeOld", StampOfYear9999()); }, {}, 0,
         "is not a time from 1900 to 2199"},
        {"stamp 2⁶²−1", [] { Preferences::SetString("SavedTimeOld", "4611686018427387903"); }, {}, 0, "is not a time"},
        {"smallest stamp", [] { Preferences::SetString("SavedTimeOld", "-9223372036854775808"); }, {}, 0,
         "time stamp -9223372036854775808 is not a time"},
    };
    for (const EditedSave& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and before the restart, because the warnings are written while
        // the game starts.
        LogCapture log;
        s.Restart([&] {
            // The order matters. Clearing drops what the previous row saved, the current stamp
            // then makes an unedited save free of warnings and of offline pay, and the edit comes
            // last so that it can replace that stamp.
            Preferences::DeleteAll();
            Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Time::Now()));
            c.edit();
        });
        s.game.Frames(30);
        const DataManager& data = *DataManager::Instance();
        EXPECT_EQ(data.numLength, c.levels.length);
        EXPECT_EQ(data.numCatch, c.levels.catchLimit);
        EXPECT_EQ(data.numEarn, c.levels.earn);
        EXPECT_EQ(s.bait().Earnings(), c.money);
        // The bait must take its limit from the bounded level, not from the number in the save.
        EXPECT_EQ(s.bait().maxCatch, data.GetCatch());
        EXPECT_EQ(OfflineEarningTimer::totalEarned, 0) << "no payout for a stamp that is no real time";
        EXPECT_FALSE(s.offline().offLineBar->activeSelf());
        EXPECT_TRUE(LocalTimeStamp::DecodeText(Preferences::GetString("SavedTimeOld"))) << "a fresh stamp is kept";
        if (c.warning) {
            // The first count shows that the expected text appeared once, and the second that no
            // other warning came with it. Either alone would let a repeated or an unrelated
            // warning through.
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one warning, and nothing else to warn of";
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(EditedSaveTest, ABalanceAtTheTopTakesACatchWithoutWrappingAndTheLabelGetsThere) {
    // Leaves room for just 5 more coins, so a catch worth more than that must stop at the largest
    // value instead of turning negative.
    s.Restart([] { MoneyStore::Store(kMost - 5); });
    ASSERT_EQ(s.bait().Earnings(), kMost - 5);
    s.HookFish(40);
    s.StartPayout();
    // The payout bar opens some frames after the payout starts, and the button is clicked only
    // once it is up.
    ASSERT_TRUE(s.RunUntil([&] { return s.payout().collectCatchBar->activeSelf(); }));
    ASSERT_TRUE(s.Click(*s.payout().btnGetCatch));
    EXPECT_EQ(s.bait().Earnings(), kMost);
    EXPECT_EQ(Preferences::GetString("Money64"), std::to_string(kMost)) << "the saved balance is the held one";
    UI::Text* label = s.panel().moneyViewer.moneyText.Get();
    ASSERT_NE(label, nullptr);
    // The label is polled because it reaches the new balance over time. The exact digits matter: a
    // double would round this balance to a number ending in 808.
    EXPECT_TRUE(s.RunUntil([&] { return label->text() == "$ 9 223 372 036 854 775 807"; }, 30.0)) << label->text();
}

// A later build may ship shorter tables than the build that wrote the save.
TEST(ShorterTablesTest, ASavedLevelPastTheLoadedTablesIsBroughtToTheirLastLevel) {
    // Declared before the scene so that it outlives it, since the scene's data keeps a pointer to
    // this object.
    MainConfig shorter = MainConfig::Shipped();
    shorter.upgradesConfig.lengthLine.resize(10);
    shorter.upgradesConfig.maxFishes.resize(10);
    GameScene s{{.start = false}};
    // All three levels lie within the shipped tables, whose last level is 63, so only the shorter
    // tables can make them too large.
    Preferences::SetInt("numLength", 40);
    Preferences::SetInt("numCatch", 63);
    Preferences::SetInt("numEarn", 20);
    LogCapture log;
    s.Build();
    // Set after Build, which creates the data object, and before the first frames, in which the
    // saved levels are read and bounded.
    s.data().mainConfig = &shorter;
    s.game.Frames(30);
    const DataManager& data = s.data();
    EXPECT_EQ(data.numLength, 9);
    EXPECT_EQ(data.numCatch, 9);
    // Only the length and catch tables were cut to 10 entries, yet the offline level 20 must come
    // down to 9 as well.
    EXPECT_EQ(data.numEarn, 9);
    EXPECT_EQ(data.GetLength(), shorter.upgradesConfig.lengthLine[9]);
    EXPECT_EQ(data.GetCatch(), shorter.upgradesConfig.maxFishes[9]);
    EXPECT_EQ(log.Count(LogLevel::Warning, "outside its table; using 9"), 3);
    EXPECT_EQ(Preferences::GetInt("numLength"), 40) << "the save keeps its value for a build whose tables reach it";
}

}  // namespace
