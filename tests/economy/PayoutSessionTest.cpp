/*
 * Plays one whole session through the scene and compares the wallet with the amounts the panels
 * showed. Three casts are paid plainly, doubled and tripled, and each amount read from the panel
 * is added, with its multiplier, to one expected total. The wall clock is frozen and moved by
 * hand, so the half hour away is exact and the offline amount can be computed. Two restarts then
 * check that the stored balance matches, first before and then after the offline collect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "economy/DataManager.h"
#include "economy/MoneyStore.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/StringParser.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

enum class Take { Plain, Double, Triple };

// A player casts, takes every payout a different way, quits, comes back half an hour later and
// takes the offline earnings: every coin shown on a panel ends up in the wallet and stays there.
TEST(PayoutSessionTest, EveryCoinShownIsCreditedAndOutlivesTheRestarts) {
    // Declared before the scene, so it is destroyed after it: the scene shuts down with the clock
    // still frozen, and a failed ASSERT that leaves early also unfreezes it for later tests.
    struct ClockGuard {
        ~ClockGuard() { Time::UnfreezeWallClock(); }
    } clock;
    GameScene s{{.start = false, .scriptedAds = true}};
    Time::FreezeWallClock(Time::Now());
    s.Start();
    s.sdk.rewardedReady = true;
    s.payout().countToTripleRew = 3;
    // Grows over all casts: three panels showing 15 would take it to 15, 45 and 90.
    int64_t shownAndMultiplied = 0;

    for (Take take : {Take::Plain, Take::Double, Take::Triple}) {
        SCOPED_TRACE(static_cast<int>(take));
        s.Tap();
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "caughting"; }));
        s.HookFish(15);  // so that every cast has something to pay
        ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "idle"; }));
        ASSERT_TRUE(s.RunUntil([&] { return s.payout().collectCatchBar->activeSelf(); }, 5.0));
        const int shown = std::stoi(s.payout().totalEarnedRewardPanel->text());
        EXPECT_EQ(s.payout().totalEarnedText->text(), std::string("$").append(std::to_string(shown)))
            << "the running total arrived";
        EXPECT_EQ(shown, s.bait().totalEarningSingleCatch);
        const int64_t before = s.bait().Earnings();
        switch (take) {
            case Take::Plain:
                s.game.Seconds(2.1);
                ASSERT_TRUE(s.Click(*s.payout().btnGetCatch));
                shownAndMultiplied += shown;
                break;
            case Take::Double:
                ASSERT_TRUE(s.Click(*s.payout().btnDoubleRew));
                s.CompleteRewarded();
                shownAndMultiplied += 2 * shown;
                break;
            case Take::Triple:
                ASSERT_TRUE(s.Click(*s.payout().btnTripleRew));
                s.CompleteRewarded();
                shownAndMultiplied += 3 * shown;
                break;
        }
        // The next check alone would pass for a panel showing 0, so the balance must also rise.
        EXPECT_GT(s.bait().Earnings(), before);
        EXPECT_EQ(s.bait().Earnings(), shownAndMultiplied);
        s.game.Seconds(1.0);
    }
    EXPECT_EQ(s.payout().paidPlain.count + s.payout().paidX2.count + s.payout().paidX3.count, 3);

    s.game.Seconds(6.0);  // a time stamp is written while playing
    // Moved before the restart, because the start measures the absence. At an earning of 3 a
    // minute, 30 minutes give 90.
    Time::FreezeWallClock(Time::Now() + 30min);
    s.Restart();
    EXPECT_EQ(s.bait().Earnings(), shownAndMultiplied);
    ASSERT_TRUE(s.offline().collectEarningBar->activeSelf());
    const int32_t offline = OfflineEarningTimer::totalEarned;
    EXPECT_EQ(offline, 30 * DataManager::Instance()->GetEarn());
    EXPECT_EQ(s.offline().earnedText->text(), StringParser::GetMoneyStringFormat(offline));
    s.game.Seconds(2.1);
    ASSERT_TRUE(s.Click(*s.offline().btnGetEarn));
    EXPECT_EQ(s.bait().Earnings(), shownAndMultiplied + offline);

    // The clock has not moved since the collect, so this start has no absence to pay.
    s.Restart();
    EXPECT_EQ(s.bait().Earnings(), shownAndMultiplied + offline);
    EXPECT_EQ(MoneyStore::Load(), shownAndMultiplied + offline);
    EXPECT_FALSE(s.offline().collectEarningBar->activeSelf()) << "a stamp was written at the collect";
}

}  // namespace
