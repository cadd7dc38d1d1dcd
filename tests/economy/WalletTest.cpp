/*
 * Checks the money side from the wallet to the saved balance: listener calls, the rolling display
 * value, saturating sums, money text and the loading of old and new saves. Wallet tests use a bare
 * headless game with empty preferences, and the pure helpers are called without a game. The
 * saved-balance tests run a GameScene and restart it, because loading decides which of two keys
 * counts: Money1 holds the low 32 bits, Money64 the full number as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "core/SaturatingAdd.h"
#include "core/IMoneyListener.h"
#include "economy/MoneyStore.h"
#include "economy/SmoothInt64Changer.h"
#include "economy/StringParser.h"
#include "economy/Wallet.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Preferences.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

struct Recorder : IMoneyListener {
    std::vector<std::pair<int64_t, int64_t>> calls;
    void OnMoneyChange(int64_t newMoney, int64_t oldMoney) override { calls.emplace_back(newMoney, oldMoney); }
};

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the wallet exists, so a balance left by an earlier test cannot be loaded
        // into it.
        Preferences::DeleteAll();
        wallet = game.scene().CreateObject("Wallet")->AddComponent<Wallet>();
        game.Frames(1);
    }
    HeadlessGame game;
    Wallet* wallet = nullptr;
    Recorder listener;
};

TEST_F(WalletTest, AddingNothingStoresTheBalanceButTellsNoOne) {
    wallet->AddMoneyListener(&listener);
    // With the key gone, finding it again afterwards proves that adding 0 still wrote the balance.
    Preferences::DeleteKey("Money1");
    wallet->AddMoney(0);
    EXPECT_TRUE(Preferences::HasKey("Money1"));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(WalletTest, SpendingTheWholeBalanceLeavesZeroAndTooMuchChangesNothing) {
    wallet->AddMoney(500);
    wallet->AddMoneyListener(&listener);
    // A refused spend returns the untouched balance, 500; a successful one returns what is left.
    EXPECT_EQ(wallet->SpendMoney(501), 500);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(wallet->CheckForSpend(500));
    EXPECT_FALSE(wallet->CheckForSpend(501));
    EXPECT_EQ(wallet->SpendMoney(500), 0);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0], (std::pair<int64_t, int64_t>{0, 500}));
    EXPECT_EQ(Preferences::GetInt("Money1", -1), 0);
}

TEST_F(WalletTest, AListenerIsHeldOnceAndRemovingAStrangerDoesNothing) {
    Recorder stranger;
    wallet->AddMoneyListener(&listener);
    wallet->AddMoneyListener(&listener);
    wallet->RemoveMoneyListener(&stranger);
    wallet->AddMoney(7);
    EXPECT_EQ(listener.calls.size(), 1u);
    wallet->RemoveMoneyListener(&listener);
    wallet->AddMoney(7);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST(SmoothInt64ChangerTest, AThousandCoinsRollInStepsOfThreeTimesTheFrameTimeAndSnap) {
    SmoothInt64Changer changer;
    changer.Init(0);
    changer.SetNewValue(1000);
    ASSERT_TRUE(changer.UpdateValue(0.015625f));
    // The frame time is 1/64 s, exact in binary, so the step is 1000 * 3 / 64 = 46.875, cut to 46
    // whole coins.
    EXPECT_EQ(changer.CurValue(), 46);
    int64_t last = changer.CurValue();
    int frames = 1;
    // UpdateValue returns true for a frame that moved the value, the landing one included, and
    // false once there is nothing left to do. A true without progress would fail the strict
    // comparison below.
    while (changer.UpdateValue(0.015625f)) {
        ASSERT_GT(changer.CurValue(), last) << "it only ever approaches the target";
        ASSERT_LE(changer.CurValue(), 1000);
        last = changer.CurValue();
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_EQ(changer.CurValue(), 1000);
    EXPECT_FALSE(changer.UpdateValue(0.015625f));
}

// The whole 64-bit range either way, at a normal frame and at a long hitch whose step alone would
// pass the target: the shown value only ever moves between where it was and the target.
TEST(SmoothInt64ChangerTest, TheWidestGapsNeitherOverflowNorOvershoot) {
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    const std::pair<int64_t, int64_t> gaps[] = {{0, kMost}, {kLeast, kMost}, {kMost, kLeast}, {kMost, 0}, {0, 1000}};
    // At 2 s the factor is 2 * 3 = 6, so an unclamped step would be six times the gap. The gap
    // from kLeast to kMost is itself 2^64 - 1, more than int64_t holds.
    for (const float frame : {0.015625f, 2.0f}) {
        for (const auto& [from, to] : gaps) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " at " + std::to_string(frame) + " s");
            SmoothInt64Changer changer;
            changer.Init(from);
            changer.SetNewValue(to);
            int frames = 0;
            while (changer.UpdateValue(frame)) {
                const int64_t shown = changer.CurValue();
                ASSERT_TRUE(from < to ? shown >= from && shown <= to : shown <= from && shown >= to) << shown;
                ASSERT_LT(++frames, 10000);
            }
            EXPECT_EQ(changer.CurValue(), to);
        }
    }
}

TEST(SaturatingAddTest, SumsThatLeaveSixtyFourBitsStopAtTheEdge) {
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(SaturatingAdd(2, 3), 5);
    EXPECT_EQ(SaturatingAdd(kMost - 5, 40), kMost);
    EXPECT_EQ(SaturatingAdd(kMost, kMost), kMost);
    EXPECT_EQ(SaturatingAdd(kLeast + 1, -2), kLeast);
    // Opposite signs cannot overflow, and the two edges differ by one in size, so the exact sum is
    // -1 and nothing is clipped.
    EXPECT_EQ(SaturatingAdd(kMost, kLeast), -1);
}

TEST(SmoothInt64ChangerTest, OneCoinMovesByExactlyOneCoinInOneFrame) {
    SmoothInt64Changer changer;
    changer.Init(41);
    changer.SetNewValue(42);
    // 3/64 of a one-coin gap is about 0.047 and would be cut to 0, so the changer needs a smallest
    // move of one coin, in both directions.
    EXPECT_TRUE(changer.UpdateValue(0.015625f));
    EXPECT_EQ(changer.CurValue(), 42);
    changer.SetNewValue(41);
    EXPECT_TRUE(changer.UpdateValue(0.015625f));
    EXPECT_EQ(changer.CurValue(), 41);
}

TEST(StringParserTest, GroupsDigitsInThreesWithSpaces) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {100000, "100 000"},
        {std::numeric_limits<int64_t>::max(), "9 223 372 036 854 775 807"},
    };
    for (const auto& [money, shown] : cases) EXPECT_EQ(StringParser::GetMoneyStringFormat(money), shown) << money;
}

TEST(StringParserTest, PercentTextIsCutAndLosesADanglingPoint) {
    // This result and the next fit a cut to three characters: 12.5 becomes 12. and then drops the
    // point, and 1.25 becomes 1.2.
    EXPECT_EQ(StringParser::GetPercentString(12.5f), "12");
    EXPECT_EQ(StringParser::GetPercentString(1.25f), "1.2");
    EXPECT_EQ(StringParser::GetPercentString(5, 0.5f), "0.5");
}

TEST(MoneyStoreTest, OnlyPlainDecimalNumbersThatFitAreRead) {
    EXPECT_EQ(MoneyStore::Parse("3000000000"), 3000000000);
    EXPECT_EQ(MoneyStore::Parse("-5"), -5);
    // The twenty nines exceed the 64-bit range, while trailing letters, a leading space and an
    // exponent are refused instead of being read up to the first odd character.
    for (const char* bad : {"", "12a", " 12", "99999999999999999999", "1e9"})
        EXPECT_FALSE(MoneyStore::Parse(bad).has_value()) << bad;
}

class SavedBalanceTest : public ::testing::Test {
protected:
    GameScene s;
    void Restart() {
        Preferences::Save();
        s.Restart();
    }
};

TEST_F(SavedBalanceTest, ThreeBillionCoinsSurviveARestart) {
    s.bait().AddMoney(3000000000);
    // 3000000000 - 4294967296 = -1294967296, which is why the 32-bit key alone cannot bring this
    // balance back.
    EXPECT_EQ(Preferences::GetInt("Money1"), static_cast<int32_t>(-1294967296)) << "the low 32 bits, as before";
    Restart();
    EXPECT_EQ(s.bait().Earnings(), 3000000000);
}

TEST_F(SavedBalanceTest, ASaveWithoutTheFullBalanceReadsTheLow32BitsSignExtended) {
    struct Case {
        int32_t money1;
        const char* money64;  // nullptr: absent
        int64_t loaded;
    };
    // The last row uses Money64 because its low 32 bits equal Money1; the third falls back to
    // Money1 because the text does not parse.
    const Case cases[] = {
        {500, nullptr, 500},
        {-1294967296, nullptr, 0},  // the game never stores a debt: a negative balance starts from 0
        {500, "not a number", 500},
        {-1294967296, "3000000000", 3000000000},
    };
    for (const Case& c : cases) {
        Preferences::SetInt("Money1", c.money1);
        // An absent key has to be deleted, since the round before may have left a Money64 behind.
        if (c.money64)
            Preferences::SetString("Money64", c.money64);
        else
            Preferences::DeleteKey("Money64");
        Restart();
        EXPECT_EQ(s.bait().Earnings(), c.loaded) << c.money1 << " / " << (c.money64 ? c.money64 : "(none)");
    }
}

// Older builds know only "Money1". Whichever build played last decides the balance at the next
// start: "Money64" only while "Money1" still holds its low 32 bits.
TEST_F(SavedBalanceTest, TheBuildThatPlayedLastDecidesTheBalance) {
    // This build saves three billion coins; an older one then plays and leaves 700 in "Money1".
    s.bait().AddMoney(3000000000);
    Restart();
    // 700 no longer matches the low 32 bits of the stored 3000000000, so the full value counts as
    // outdated.
    Preferences::SetInt("Money1", 700);
    Restart();
    EXPECT_EQ(s.bait().Earnings(), 700) << "the older build's balance is the newer truth";
    EXPECT_EQ(Preferences::GetString("Money64"), "700") << "and both keys agree again";

    // The other order: an older build leaves 500, then this one plays up to three billion.
    Preferences::SetInt("Money1", 500);
    Preferences::DeleteKey("Money64");
    Restart();
    EXPECT_EQ(s.bait().Earnings(), 500);
    s.bait().AddMoney(3000000000 - 500);
    Restart();
    EXPECT_EQ(s.bait().Earnings(), 3000000000);

    // A save with the full balance alone has nothing to contradict it.
    Preferences::DeleteKey("Money1");
    Restart();
    EXPECT_EQ(s.bait().Earnings(), 3000000000);
}

}  // namespace
