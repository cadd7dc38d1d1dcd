/*
 * Plays out absences by freezing the wall clock, moving it and restarting the game, then checks
 * what the offline bar offers, what each way of collecting pays and when the saved stamp is
 * renewed. The stamp carries the state from one run to the next: a payout renews it, and leaving
 * the bar uncollected keeps it, so the next absence is counted from the older time. The last tests
 * call the minute and earnings arithmetic directly at the limits of its types, with no scene
 * running.
 */
#include <gtest/gtest.h>

#include "core/MainConfig.h"
#include "economy/Upgrade.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/StringParser.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// 20,000 days after the clock's epoch falls in 2024, well inside the years a stamp may name.
const Time::WallClock::time_point kLastRun = Time::WallClock::time_point{} + 20000 * 24h;
// Level 0 of the offline upgrade, and the coins a minute away it pays (the tuning's, so that a new
// start value does not change what these cases check).
constexpr int kFiveAMinute = 0;
const int kRate = Upgrade::Earn().value(MainConfig::Shipped().upgradesConfig, kFiveAMinute);

class OfflineEarningsTest : public ::testing::Test {
protected:
    // The clock is frozen before the start because the first start writes the stamp, which then
    // has to equal kLastRun. The scene is therefore built with start off.
    void SetUp() override {
        Time::FreezeWallClock(kLastRun);
        s.Start();
    }
    // The frozen clock is shared by the whole process, so it has to be released for the tests that
    // follow.
    void TearDown() override { Time::UnfreezeWallClock(); }

    // Quits now and comes back `away` later with the offline upgrade at `level`.
    void ComeBack(Time::WallClock::duration away, int level = kFiveAMinute) {
        // The shift is taken from the current frozen time, so repeated calls add up. It comes
        // before the restart because the absence is worked out while the game starts.
        Time::FreezeWallClock(Time::Now() + away);
        s.Restart([level] { Preferences::SetInt("numEarn", level); });
    }
    OfflineEarningTimer& timer() { return s.offline(); }
    bool BarShown() { return timer().offLineBar->activeSelf(); }
    std::string Stamp() { return Preferences::GetString("SavedTimeOld"); }
    // The frozen wall clock still drifts by a few ticks between two reads, so stamps are compared
    // as instants, to the millisecond.
    void ExpectStampedAt(Time::WallClock::time_point at) {
        const auto stamped = LocalTimeStamp::DecodeText(Stamp());
        // Without a value the comparison below would read an empty optional. The assert leaves
        // only this helper, and the calling test goes on.
        ASSERT_TRUE(stamped.has_value()) << Stamp();
        EXPECT_LT(std::chrono::abs(*stamped - at), 1ms) << Stamp();
    }
    UI::Button& Double() { return *timer().btnDoubleEarn; }
    GameObject& Plain() { return *s.offline().btnGetEarn; }

    GameScene s{{.start = false, .scriptedAds = true}};
};

TEST_F(OfflineEarningsTest, TheFirstStartWritesAStampAndOffersNothing) {
    ExpectStampedAt(kLastRun);
    // The flag in bit 63 makes the packed number negative, so its text begins with a minus sign.
    EXPECT_EQ(Stamp()[0], '-');
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(OfflineEarningTimer::isGet);
}

TEST_F(OfflineEarningsTest, EveryWholeMinuteAwayEarnsTheRateWhicheverWayTheClockMoved) {
    struct Case {
        const char* name;
        Time::WallClock::duration away;
        int32_t offered;
    };
    // Part minutes are dropped, so 59 s earn nothing and 90 s earn one minute. The extra second in
    // the longer cases keeps the clock's small drift from pushing the count below a whole minute.
    // A clock set back 3 minutes pays like one that moved forward.
    const Case cases[] = {
        {"59 s", 59s, 0},
        {"90 s", 90s, kRate},
        {"61 min", 61min + 1s, 61 * kRate},
        {"clock set back 3 min", -(3min + 1s), 3 * kRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins again from kLastRun, since the case before moved the clock. Writing the
        // stamp for that same instant makes this first restart an absence of zero minutes, and
        // only ComeBack adds the time under test.
        Time::FreezeWallClock(kLastRun);
        s.Restart([] { Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(kLastRun)); });
        ComeBack(c.away);
        ASSERT_EQ(DataManager::Instance()->GetEarn(), kRate);
        EXPECT_EQ(BarShown(), c.offered > 0);
        // With nothing on offer, the earnings already count as collected.
        EXPECT_EQ(OfflineEarningTimer::isGet, c.offered == 0);
        if (c.offered > 0) {
            EXPECT_EQ(OfflineEarningTimer::totalEarned, c.offered);
            EXPECT_EQ(timer().earnedText->text(), StringParser::GetMoneyStringFormat(c.offered));
        }
    }
}

TEST_F(OfflineEarningsTest, DoublingTwentyFivePaysFiftyAndRenewsTheStamp) {
    s.bait().AddMoney(1000);
    ComeBack(5min + 1s);
    ASSERT_TRUE(BarShown());
    ASSERT_EQ(OfflineEarningTimer::totalEarned, 5 * kRate);
    const std::string old = Stamp();
    s.sdk.rewardedReady = true;
    // A frame has to pass after the ad turns ready, so that the double button can be switched on
    // before it is clicked.
    s.game.Frames(1);
    ASSERT_TRUE(s.Click(Double()));
    EXPECT_EQ(s.sdk.Count("show rewarded " + s.ads().maxRewardedId), 1);
    EXPECT_TRUE(BarShown()) << "open until the ad says how it went";
    s.CompleteRewarded();
    // Five whole minutes at kRate, doubled, make 10 × kRate on top of the 1000 already held.
    EXPECT_EQ(s.bait().Earnings(), 1000 + 10 * kRate);
    // The fallback −1 would show up if the balance had not been saved under this key.
    EXPECT_EQ(Preferences::GetInt("Money", -1), 1000 + 10 * kRate);
    ExpectStampedAt(Time::Now());
    EXPECT_NE(Stamp(), old);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(s.payout().ui->activeSelf());
    EXPECT_TRUE(OfflineEarningTimer::isGet);
    EXPECT_EQ(s.offline().paidOffline.coins, 10 * kRate);
    EXPECT_EQ(s.sdk.Count("show interstitial " + s.ads().maxInterstitialId), 0) << "an offline payout never asks";
}

TEST_F(OfflineEarningsTest, ADoubleThatFindsNoAdOrIsSkippedPaysThePlainAmount) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "skipped" : "no ad");
        // The second round also pays 4 minutes and not 8, because the first round's payout renewed
        // the stamp.
        ComeBack(4min + 1s);
        const int64_t before = s.bait().Earnings();
        s.sdk.rewardedReady = shown;
        s.game.Frames(1);
        if (shown)
            ASSERT_TRUE(s.Click(Double()));
        else
            s.offline().CollectEarningsX2();  // the button is off without an ad: the handler's own fallback
        if (shown) s.SkipRewarded();
        EXPECT_EQ(s.bait().Earnings(), before + 4 * kRate);
        EXPECT_FALSE(BarShown());
    }
}

TEST_F(OfflineEarningsTest, ThePlainCollectWaitsTwoSecondsOnlyWhenAnAdIsReady) {
    for (bool adReady : {false, true}) {
        SCOPED_TRACE(adReady ? "ad ready" : "no ad");
        // Set before the restart, so the bar already finds the ad ready or not when it opens.
        s.sdk.rewardedReady = adReady;
        ComeBack(2min + 1s);
        ASSERT_TRUE(BarShown());
        EXPECT_EQ(Plain().activeSelf(), !adReady);
        EXPECT_EQ(Double().interactable(), adReady);
        // Checks on both sides of the two seconds: at 1.9 s the plain button still depends on the
        // ad, and at 2.1 s it must be there in both rounds.
        s.game.Seconds(1.9);
        EXPECT_EQ(Plain().activeSelf(), !adReady);
        s.game.Seconds(0.2);
        ASSERT_TRUE(Plain().activeSelf());
        const int64_t before = s.bait().Earnings();
        ASSERT_TRUE(s.Click(Plain()));
        EXPECT_EQ(s.bait().Earnings(), before + 2 * kRate);
    }
}

TEST_F(OfflineEarningsTest, QuittingWithTheBarOpenPaysTheWholeAbsenceNextTime) {
    ComeBack(10min + 1s);
    ASSERT_EQ(OfflineEarningTimer::totalEarned, 10 * kRate);
    // One more minute passes with the bar open and uncollected. The stamp must stay at kLastRun,
    // so the next start counts 10 min 1 s + 1 min + 10 min 1 s = 21 min 2 s and offers 21 minutes.
    Time::FreezeWallClock(Time::Now() + 1min);
    s.game.Seconds(8.0);
    ExpectStampedAt(kLastRun);
    ComeBack(10min + 1s);
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 21 * kRate);
}

TEST_F(OfflineEarningsTest, AStampThatDoesNotParseStartsAfreshAndTheStartGoesOn) {
    LogCapture log;
    s.Restart([] {
        Preferences::SetString("SavedTimeOld", "yesterday at noon");
        // A saved catch level gives the check of the bait below something to find, showing that
        // the start went on past the unreadable stamp.
        Preferences::SetInt("numCatch", 1);
    });
    EXPECT_FALSE(BarShown());
    ExpectStampedAt(Time::Now());
    EXPECT_EQ(log.Count(LogLevel::Warning, "time stamp"), 1);
    EXPECT_EQ(s.bait().maxCatch, DataManager::Instance()->GetCatch()) << "the bait was still set up";
    ComeBack(3min + 1s);
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 3 * kRate) << "counted from the fresh stamp";
}

TEST_F(OfflineEarningsTest, TenYearsAwayAtTheTopRateIsCappedInsteadOfWrapping) {
    // 3660 days are 5,270,400 minutes. At more than 2000 coins each that is over 10 billion, far
    // past the 2,147,483,647 a 32-bit amount holds.
    ComeBack(10 * 366 * 24h, 63);
    ASSERT_GT(DataManager::Instance()->GetEarn(), 2000);
    EXPECT_EQ(OfflineEarningTimer::totalEarned, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(timer().earnedText->text(), "2 147 483 647");
    // No ad is ready here, so the plain button can be clicked without the two-second wait.
    ASSERT_TRUE(s.Click(Plain()));
    EXPECT_EQ(s.bait().Earnings(), std::numeric_limits<int32_t>::max());
}

TEST(OfflineEarningsArithmetic, MinutesTimesRateSaturatesAtTheLargest32BitAmount) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(OfflineEarningTimer::EarningsFor(0, 5), 0);
    EXPECT_EQ(OfflineEarningTimer::EarningsFor(61, 5), 305);
    // kMax / 7 is 306,783,378, and seven times that is 2,147,483,646, the last product that fits.
    // One minute more would make 2,147,483,653 and is held at kMax.
    EXPECT_EQ(OfflineEarningTimer::EarningsFor(kMax / 7, 7), kMax / 7 * 7);
    EXPECT_EQ(OfflineEarningTimer::EarningsFor(kMax / 7 + 1, 7), kMax);
    // This product does not fit 64 bits either, so multiplying first and limiting afterwards would
    // not give the right answer.
    EXPECT_EQ(OfflineEarningTimer::EarningsFor(std::numeric_limits<int64_t>::max(), kMax), kMax);
}

TEST(OfflineEarningsArithmetic, MinutesBetweenTheFarthestInstantsOfTheClockDoNotOverflow) {
    using Clock = std::chrono::system_clock;
    // 2⁶⁴ − 1 ns apart: more than the clock's own difference can hold.
    constexpr int64_t kMostMinutes = static_cast<int64_t>(std::numeric_limits<uint64_t>::max() / 60'000'000'000ULL);
    // The expected count is 307,445,734 minutes, the same in both directions, so the difference
    // has to be formed without overflowing the signed range.
    EXPECT_EQ(OfflineEarningTimer::MinutesBetween(Clock::time_point::min(), Clock::time_point::max()), kMostMinutes);
    EXPECT_EQ(OfflineEarningTimer::MinutesBetween(Clock::time_point::max(), Clock::time_point::min()), kMostMinutes);
    const Clock::time_point noon = Clock::time_point{} + 20000 * 24h;
    EXPECT_EQ(OfflineEarningTimer::MinutesBetween(noon, noon + 61min + 59s), 61);
    // The distance is taken without its sign before part minutes are dropped, so 3 min 1 s
    // backwards gives 3, not 4 or −3.
    EXPECT_EQ(OfflineEarningTimer::MinutesBetween(noon, noon - 3min - 1s), 3);
}

}  // namespace
