/*
 * These tests hook fish of known prices, run the payout that follows a cast, and check both what
 * the player sees and what is paid. Hook adds a fish, and Pay starts the payout and records
 * pop-ups, totals and the collect panel frame by frame in a Reveal. Earnings change only
 * afterwards, when a collect button is pressed or a rewarded ad reports its result. The scripted
 * ads let each test decide whether an ad is ready and how it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Preferences.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using Category = FishScript::FishCategory;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What the player sees of a payout, frame by frame, in game seconds since it started.
struct Reveal {
    struct Popup {
        double at;
        std::string text;
        Color color;
        std::string sprite;
    };
    std::vector<Popup> popups;
    std::vector<std::pair<double, std::string>> panelTotals;  // the collect panel's number as it changes
    std::vector<std::string> runningTotals;                   // the running total, every frame it is shown
    int coinFlights = 0;
    // Stays negative when the panel never opens, which is how an empty cast is recognised.
    double panelAt = -1.0;
};

class CatchPayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.Start();
        // Leaves room for the largest catch used here, six fish, whatever capacity a new game
        // starts with.
        s.bait().maxCatch = 12;
    }

    FishScript& Hook(int price, Category category = Category::REGULAR) { return s.HookFish(price, category); }

    // Starts the payout as the cycle does at the surface and watches it until the bar swings.
    Reveal Pay() {
        Reveal seen;
        // Pop-ups seen so far, held by Ref: a faded pop-up is freed, and the next one may be
        // made at its address, so a raw pointer would pass a new pop-up off as one already seen.
        std::vector<Ref<GameObject>> known;
        // Taken before the payout starts, so every recorded time includes its opening delay.
        const double start = Time::time();
        bool flying = false;
        s.StartPayout();
        while (!s.bar().rotate) {
            const double t = Time::time() - start;
            Transform& canvas = s.payout().fishRewardCanvas->transform();
            for (int i = 0; i < canvas.childCount(); ++i) {
                GameObject& child = canvas.GetChild(i)->gameObject();
                // The canvas may hold other children; only the pop-ups made for each fish carry
                // this name.
                if (child.name() != "FishReward(Clone)") continue;
                if (std::find(known.begin(), known.end(), &child) != known.end()) continue;
                known.emplace_back(&child);
                auto* text = child.GetComponentInChildren<UI::Text>(true);
                auto* image = child.GetComponentInChildren<UI::Image>(true);
                seen.popups.push_back({t, text->text(), text->color(), image->sprite().path()});
            }
            const std::string panel = s.payout().totalEarnedRewardPanel->text();
            // Adds an entry only when the text differs from the last one, so the final entry is
            // the total the panel ended on.
            if (seen.panelTotals.empty() || seen.panelTotals.back().second != panel) seen.panelTotals.emplace_back(t, panel);
            if (s.payout().totalEarnedText->isActiveAndEnabled())
                seen.runningTotals.push_back(s.payout().totalEarnedText->text());
            // Counts the change from not flying to flying. Counting every frame with the flag set
            // would give the length of the flights and not their number.
            if (s.payout().isStartCoin && !flying) ++seen.coinFlights;
            flying = s.payout().isStartCoin;
            if (seen.panelAt < 0 && s.payout().collectCatchBar->activeSelf()) seen.panelAt = t;
            // Ends the watch after ten game seconds, so a bar that never swings again gives a
            // failed expectation and not an endless loop.
            if (t > 10.0) break;
            s.game.Frames(1);
        }
        // The panel may open in the same frame that sets the bar swinging. The loop then ends
        // before its own check, so the panel is looked for once more.
        if (seen.panelAt < 0 && s.payout().collectCatchBar->activeSelf()) seen.panelAt = Time::time() - start;
        return seen;
    }
    bool Offered(GameObject* button) { return button->activeSelf(); }
    void Press(GameObject* button) { ASSERT_TRUE(s.Click(*button)) << button->name(); }
    int Interstitials() { return s.sdk.Count("show interstitial " + s.ads().maxInterstitialId); }

    GameScene s{{.start = false, .scriptedAds = true}};
};

TEST_F(CatchPayoutTest, TheCatchIsRevealedCheapestFirstOverTwoSecondsAndTotalled) {
    // The prices are hooked out of order and with a duplicate, so the reveal has to sort them and
    // still show both fish worth 10.
    for (int price : {30, 10, 40, 10}) Hook(price);
    const Reveal seen = Pay();
    ASSERT_EQ(seen.popups.size(), 4u);
    const char* texts[] = {"+ $10", "+ $10", "+ $30", "+ $40"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen.popups[i].text, texts[i]);
        // Four fish share two seconds, half a second each, after a first half second of delay:
        // 0.5, 1.0, 1.5 and 2.0.
        EXPECT_NEAR(seen.popups[i].at, 0.5 + 0.5 * static_cast<double>(i), 1.5 * kFrame) << i;
        EXPECT_EQ(seen.popups[i].sprite, FishContent::Shipped().kinds[GameScene::TemplateOf(Category::REGULAR).kind].sprite);
    }
    EXPECT_EQ(seen.panelTotals.back().second, "90");
    EXPECT_NEAR(seen.panelAt, 3.1, 2.5 * kFrame);
    ASSERT_FALSE(seen.runningTotals.empty());
    EXPECT_EQ(seen.runningTotals.front(), "$0");
    EXPECT_EQ(seen.runningTotals.back(), "$90");
    int last = 0;
    for (const std::string& text : seen.runningTotals) {
        // Drops the leading dollar sign before reading the number.
        const int value = std::stoi(text.substr(1));
        EXPECT_GE(value, last) << "counts up";
        last = value;
    }
    // One entry is added per visible frame, so this asks for the total to be on screen for more
    // than 20 frames.
    EXPECT_GT(seen.runningTotals.size(), 20u);
    EXPECT_EQ(s.bait().Earnings(), 0) << "nothing is paid before a collect";
}

TEST_F(CatchPayoutTest, OneFishIsRevealedAtOnceAndTheRevealStillTakesTwoSeconds) {
    Hook(25);
    const Reveal seen = Pay();
    ASSERT_EQ(seen.popups.size(), 1u);
    EXPECT_NEAR(seen.popups[0].at, 0.5, 1.5 * kFrame);
    // The panel opens at the same 3.1 s as with four fish: the length of the reveal does not
    // depend on the size of the catch.
    EXPECT_NEAR(seen.panelAt, 3.1, 2.5 * kFrame);
}

TEST_F(CatchPayoutTest, AnEmptyCastShowsNoPanelAndGivesTheControlsBackSooner) {
    const Reveal seen = Pay();
    EXPECT_TRUE(seen.popups.empty());
    EXPECT_LT(seen.panelAt, 0.0);
    EXPECT_TRUE(s.payout().ui->activeSelf());
}

TEST_F(CatchPayoutTest, TheTenthPayoutOffersTripleEvenAfterEmptyOnesAndTheEleventhDouble) {
    for (int payout = 1; payout <= 9; ++payout) {
        // Only payouts 3, 6 and 9 hold a fish. The other six are empty and open no panel, yet they
        // count towards the tenth.
        if (payout % 3 == 0) Hook(10);
        Pay();
        if (s.payout().collectCatchBar->activeSelf()) Press(s.payout().btnGetCatch);
        EXPECT_TRUE(Offered(s.payout().btnDoubleRew)) << payout;
    }
    Hook(10);
    Pay();
    EXPECT_TRUE(Offered(s.payout().btnTripleRew));
    EXPECT_FALSE(Offered(s.payout().btnDoubleRew));
    Press(s.payout().btnGetCatch);
    Hook(10);
    Pay();
    // The triple offer lasts for one payout, then the double takes its place again.
    EXPECT_TRUE(Offered(s.payout().btnDoubleRew));
    EXPECT_FALSE(Offered(s.payout().btnTripleRew));
}

TEST_F(CatchPayoutTest, EachWayOfCollectingPaysItsMultipleAndOnlyThePlainOneAsksForAnInterstitial) {
    struct Case {
        const char* name;
        bool triple;
        bool completed;
        int64_t paid;
        int interstitials;
    };
    // The catch is worth 30 + 10 + 40 + 10 = 90 each time. A completed ad pays 180 or 270, and one
    // that is not completed still pays the plain 90.
    const Case cases[] = {
        {"plain", false, false, 90, 1},
        {"x2 completed", false, true, 180, 0},
        {"x2 not completed", false, false, 90, 0},
        {"x3 completed", true, true, 270, 0},
        {"x3 not completed", true, false, 90, 0},
    };
    DataManager::Instance()->CatchCount(50);
    s.sdk.interstitialReady = true;
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.game.Seconds(first ? 0.0 : 95.0);  // past the interstitial interval
        first = false;
        const int64_t before = s.bait().Earnings();
        const int asked = Interstitials();
        // One short of the threshold makes the coming payout the triple one; starting from 0 makes
        // it a double.
        s.payout().countRewardShow = c.triple ? s.payout().countToTripleRew - 1 : 0;
        s.sdk.rewardedReady = true;
        for (int price : {30, 10, 40, 10}) Hook(price);
        Pay();
        ASSERT_TRUE(s.payout().collectCatchBar->activeSelf());
        if (std::string(c.name) == "plain") {
            // A rewarded ad is ready here, so the plain button appears only after two seconds.
            s.game.Seconds(2.1);
            Press(s.payout().btnGetCatch);
        } else {
            GameObject* offer = c.triple ? s.payout().btnTripleRew : s.payout().btnDoubleRew;
            ASSERT_TRUE(Offered(offer));
            Press(offer);
            EXPECT_EQ(s.bait().Earnings(), before) << "nothing before the ad says how it went";
            if (c.completed)
                s.CompleteRewarded();
            else
                s.SkipRewarded();
        }
        EXPECT_EQ(s.bait().Earnings() - before, c.paid);
        // The catch has to be emptied along with the payment, or a second collect could pay for it
        // again.
        EXPECT_EQ(s.bait().totalEarningSingleCatch, 0);
        EXPECT_FALSE(s.payout().collectCatchBar->activeSelf());
        EXPECT_TRUE(s.payout().ui->activeSelf());
        EXPECT_EQ(Interstitials() - asked, c.interstitials);
        // Reports the shown interstitial as closed, so that it is not still open when the next
        // case starts.
        if (Interstitials() > asked) s.ads().OnInterstitialDismissedEvent(s.ads().maxInterstitialId);
    }
    // The totals cover all five cases. Ads that were not completed are booked as plain, so the
    // plain count is 3: the one real plain collect and the two skipped ads.
    EXPECT_EQ(s.payout().paidX2.coins, 180);
    EXPECT_EQ(s.payout().paidX3.coins, 270);
    EXPECT_EQ(s.payout().paidPlain.count, 3);
}

TEST_F(CatchPayoutTest, ARareFishShowsAndRecordsItsDoublePriceInYellow) {
    FishScript& rare = Hook(20, Category::RARE);
    const Reveal seen = Pay();
    ASSERT_EQ(seen.popups.size(), 1u);
    EXPECT_EQ(seen.popups[0].text, "+ $40");
    // The pop-up has begun to fade when it is first seen, so its own alpha is copied and only the
    // colour is really compared.
    const Color yellow{1.0f, 0.92f, 0.016f, seen.popups[0].color.a};  // already fading
    EXPECT_EQ(seen.popups[0].color, yellow);
    EXPECT_EQ(Preferences::GetInt(rare.fishName, -1), 2);
    // The doubled price is stored, 2 × 20 = 40, and not the price the fish was hooked with. The
    // default of -1 would show a missing entry.
    EXPECT_EQ(Preferences::GetInt(rare.fishName + "price", -1), 40);
    EXPECT_EQ(seen.panelTotals.back().second, "40");
}

TEST_F(CatchPayoutTest, APlainCollectIsHeldBackTwoSecondsOnlyWhileAnAdCanDoubleIt) {
    for (bool adReady : {false, true}) {
        SCOPED_TRACE(adReady ? "ad ready" : "no ad");
        s.sdk.rewardedReady = adReady;
        Hook(10);
        Pay();
        EXPECT_EQ(Offered(s.payout().btnGetCatch), !adReady);
        EXPECT_EQ(s.payout().btnDoubleRew->GetComponent<UI::Button>()->interactable(), adReady);
        // The button is checked at 1.9 s and again at 2.1 s, on either side of the two-second
        // delay. Without an ad it is there from the start.
        s.game.Seconds(1.9);
        EXPECT_EQ(Offered(s.payout().btnGetCatch), !adReady);
        s.game.Seconds(0.2);
        EXPECT_TRUE(Offered(s.payout().btnGetCatch));
        Press(s.payout().btnGetCatch);
    }
}

TEST_F(CatchPayoutTest, SixFishComeEveryThirdOfASecondWithOneCoinInTheAirAtATime) {
    for (int price : {5, 6, 7, 8, 9, 10}) Hook(price);
    const Reveal seen = Pay();
    ASSERT_EQ(seen.popups.size(), 6u);
    // Six fish share the same two seconds as four do, so the gap shrinks to 2 / 6 of a second.
    for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(seen.popups[i].at - seen.popups[i - 1].at, 1.0 / 3.0, 1.5 * kFrame);
    // A coin is in the air for longer than one gap and the next waits until it has landed, so six
    // pop-ups give only two or three flights.
    EXPECT_GE(seen.coinFlights, 2);
    EXPECT_LE(seen.coinFlights, 3);
}

TEST_F(CatchPayoutTest, ACollectStoresTheNewTotalUnderMoneyAndItOutlivesARestart) {
    // Three billion is more than a signed 32-bit number can hold, so a total kept in 32 bits
    // anywhere on the way would show up.
    s.bait().AddMoney(3'000'000'000LL);
    for (int price : {30, 10, 40, 10}) Hook(price);
    Pay();
    Press(s.payout().btnGetCatch);
    EXPECT_EQ(s.bait().Earnings(), 3'000'000'090LL);
    // Kept to 32 bits, 3,000,000,090 wraps to 3,000,000,090 - 4,294,967,296 = -1,294,967,206.
    EXPECT_EQ(Preferences::GetInt("Money", 0), static_cast<int32_t>(static_cast<uint32_t>(3'000'000'090LL)))
        << "the low 32 bits, as that key always held";
    s.Restart();
    // The full amount comes back, which the 32-bit value under Money could not supply alone, so
    // the restart must not rely on that key for large totals.
    EXPECT_EQ(s.bait().Earnings(), 3'000'000'090LL);
}

}  // namespace
