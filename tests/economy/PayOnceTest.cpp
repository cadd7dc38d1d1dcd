#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "economy/OfflineEarningTimer.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

enum class Payout { Catch, Offline };

// What the player and the ads SDK can do to an open payout:
//   Plain   the plain collect's click listeners       Key     Space, which presses it too
//   Double  x2's click listeners (keeps the ad's       Reward  the ad's completed callback
//           callbacks)
//   Skip    the ad's not-completed callback           Close   the SDK reports the ad closed
//   Next    the next cast's catch is on offer
// The ads SDK here covers nothing, so keys and clicks still reach the panel while its ad runs, and
// a kept callback can come late, or twice. The buttons' listeners are run directly, the way a click
// and a key landing in one frame both reach them, even after the first has closed the panel: what
// is checked is that the payout's own guard pays once.
enum class Step { Plain, Key, Double, Reward, Skip, Close, Next };

class PayOnceTest : public ::testing::Test {
protected:
    static constexpr int kFirstCatch = 15;
    static constexpr int kNextCatch = 20;

    void Open(Payout kind) {
        kind_ = kind;
        s = std::make_unique<GameScene>(GameScene::Options{.start = false, .scriptedAds = true});
        s->sdk.rewardedReady = true;
        if (kind == Payout::Offline)
            Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Time::Now() - 1h));
        s->Start();
        if (kind == Payout::Catch) OfferCatch(kFirstCatch);
        ASSERT_TRUE(PanelOpen());
        s->game.Seconds(2.1);  // the plain button shows 2 s after the ad offers
    }

    void OfferCatch(int price) {
        s->HookFish(price);
        s->StartPayout();
        ASSERT_TRUE(s->RunUntil([&] { return PanelOpen(); }, 10.0));
        s->game.Seconds(2.1);
    }

    bool PanelOpen() {
        return (kind_ == Payout::Catch ? s->payout().collectCatchBar : s->offline().collectEarningBar)->activeSelf();
    }

    UI::Button* Button(bool doubled) {
        const CatchPayout& payout = s->payout();
        const OfflineEarningTimer& offline = s->offline();
        if (kind_ == Payout::Catch)
            return (doubled ? payout.btnDoubleRew : payout.btnGetCatch)->GetComponent<UI::Button>();
        return doubled ? offline.btnDoubleEarn : offline.btnGetEarn->GetComponent<UI::Button>();
    }

    void Do(Step step) {
        switch (step) {
            case Step::Plain: Button(false)->onClick().Invoke(); break;
            case Step::Key: {
                const double now = Time::unscaledTime();
                s->game.runtime().QueueInput({{now, ScriptedInput::Kind::KeyDown, 0, {}, Key::Space},
                                              {now + 0.05, ScriptedInput::Kind::KeyUp, 0, {}, Key::Space}});
                s->game.Frames(6);
                break;
            }
            case Step::Double:
                Button(true)->onClick().Invoke();
                if (s->ads().rewardComplited) completed_ = s->ads().rewardComplited;
                if (s->ads().rewardUnComplited) notCompleted_ = s->ads().rewardUnComplited;
                break;
            case Step::Reward:
                if (completed_) completed_();
                break;
            case Step::Skip:
                if (notCompleted_) notCompleted_();
                break;
            case Step::Close: s->ads().OnRewardedAdDismissedEvent("rew"); break;
            case Step::Next: OfferCatch(kNextCatch); break;
        }
    }

    int Payouts() {
        const CatchPayout& payout = s->payout();
        return kind_ == Payout::Offline ? s->offline().paidOffline.count
                                        : payout.paidPlain.count + payout.paidX2.count + payout.paidX3.count;
    }

    std::unique_ptr<GameScene> s;

private:
    Payout kind_ = Payout::Catch;
    std::function<void()> completed_;
    std::function<void()> notCompleted_;
};

TEST_F(PayOnceTest, EachPayoutPaysOnceWhateverTheOrderOfClicksKeysAndCallbacks) {
    using enum Step;
    struct Case {
        Payout kind;
        std::vector<Step> steps;
        int64_t paid;  // in amounts on offer: catches in coins, the offline amount in its multiples
        int payouts;
    };
    const int c = kFirstCatch;
    const Case cases[] = {
        {Payout::Catch, {Plain, Plain}, c, 1},
        {Payout::Catch, {Plain, Key}, c, 1},
        {Payout::Catch, {Key, Plain}, c, 1},
        {Payout::Catch, {Plain, Double, Reward}, c, 1},
        {Payout::Catch, {Double, Reward, Reward}, 2 * c, 1},
        {Payout::Catch, {Double, Double, Reward, Reward}, 2 * c, 1},
        {Payout::Catch, {Double, Reward, Skip}, 2 * c, 1},
        {Payout::Catch, {Double, Skip, Reward}, c, 1},
        {Payout::Catch, {Double, Key, Reward}, c, 1},
        {Payout::Catch, {Double, Plain, Reward, Skip}, c, 1},
        {Payout::Catch, {Double, Close, Reward}, c, 1},
        // A callback that comes after its payout was taken does not touch the next one.
        {Payout::Catch, {Double, Key, Close, Next, Reward, Plain}, c + kNextCatch, 2},
        {Payout::Catch, {Double, Plain, Close, Next, Skip, Double, Reward}, c + 2 * kNextCatch, 2},
        {Payout::Offline, {Plain, Plain}, 1, 1},
        {Payout::Offline, {Plain, Double, Reward}, 1, 1},
        {Payout::Offline, {Double, Key, Reward}, 1, 1},
        {Payout::Offline, {Double, Reward, Reward}, 2, 1},
        {Payout::Offline, {Double, Reward, Plain}, 2, 1},
        {Payout::Offline, {Double, Skip, Reward}, 1, 1},
        {Payout::Offline, {Double, Plain, Skip}, 1, 1},
        {Payout::Offline, {Double, Key, Close, Reward}, 1, 1},
    };
    const char* names[] = {"plain", "key", "double", "reward", "skip", "close", "next"};
    for (const Case& k : cases) {
        std::string trace = k.kind == Payout::Catch ? "catch:" : "offline:";
        for (Step step : k.steps) trace += std::string(" ") + names[static_cast<int>(step)];
        SCOPED_TRACE(trace);
        ASSERT_NO_FATAL_FAILURE(Open(k.kind));
        const int64_t unit = k.kind == Payout::Catch ? 1 : OfflineEarningTimer::totalEarned;
        for (Step step : k.steps) ASSERT_NO_FATAL_FAILURE(Do(step));
        s->game.Frames(2);
        EXPECT_EQ(s->bait().Earnings(), k.paid * unit);
        EXPECT_EQ(Payouts(), k.payouts);
        EXPECT_FALSE(PanelOpen());
        s.reset();
    }
}

}  // namespace
