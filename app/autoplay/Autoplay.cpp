#include "autoplay/Autoplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>

#include "SceneBuilder.h"
#include "SceneParts.h"
#include "ads/OruAdsManager.h"
#include "core/MainConfig.h"
#include "core/Tuning.h"
#include "cycle/DragScript.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/storage/Preferences.h"
#include "publisher/OruUnifiedControl.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFingerDown = 0.05;  // a tap's finger is down this long
// The bot's wall clock starts here, whatever day it runs on, so that absences are replayed exactly.
constexpr std::chrono::seconds kEpoch{1767225600};  // 2026-01-01 00:00 UTC
// Without a cast for this long the bot is stuck (a dialog it does not know, a hook that never
// surfaces) and stops rather than spin.
constexpr double kStuckSeconds = 30.0 * 60.0;
// The close button of the local ads SDK's full-screen ad, on the 1080 × 1920 reference canvas.
constexpr Vec2 kAdClose{970.0f, 120.0f};
// Where the bot taps to stop the bar and where its finger rests while it steers.
constexpr Vec2 kCastTap{540.0f, 1200.0f};
constexpr float kSteerY = 1500.0f;
// The frames between the finger coming down and the bar being read, as the frame loop orders them.
constexpr int kCastLead = 2;

std::filesystem::path NewSaveFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("reeldeep-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Puts the process-wide switches the bot needs in place and back again.
class Switches {
public:
    explicit Switches(const AutoplayOptions& options)
        : development_(Device::isDevelopmentBuild()), muted_(Log::Muted()), fill_(LocalAdsSdk::fillRateOverride) {
        // The bot plays the release game: real ads of the local SDK, no money button.
        Device::SetDevelopmentBuild(false);
        Log::SetMuted(true);
        if (options.adsFillRate) LocalAdsSdk::fillRateOverride = options.adsFillRate;
    }
    ~Switches() {
        Device::SetDevelopmentBuild(development_);
        Log::SetMuted(muted_);
        LocalAdsSdk::fillRateOverride = fill_;
        Time::UnfreezeWallClock();
    }

private:
    bool development_;
    bool muted_;
    std::optional<float> fill_;
};

class Bot {
public:
    Bot(const AutoplayOptions& options, AutoplayRecord& record, const AutoplaySessionEnd& atSessionEnd)
        : options_(options), record_(record), atSessionEnd_(atSessionEnd), random_(options.seed ^ 0x9e3779b97f4a7c15ULL) {
        for (const FishKind& kind : FishContent::Shipped().kinds) record_.kinds.push_back(kind.name);
        for (const ZoneLayout& zone : FishContent::Shipped().zones) zoneDepths_.push_back({zone.name, zone.minDepth});
    }

    // One session: a start of the game on the save folder, play until its time is up (or the casts
    // are done) at a moment a player could leave, and the quit.
    void PlaySession(const std::filesystem::path& folder, int index, double seconds, double awayBefore) {
        RuntimeOptions runtimeOptions;
        runtimeOptions.headless = true;
        runtimeOptions.seed = options_.seed + static_cast<uint64_t>(index);
        runtimeOptions.dataDir = folder;
        FreezeClock();
        runtime_ = std::make_unique<Runtime>(runtimeOptions);
        // A fresh save asks for consent; the bot's player answers it once, as `--consent` stores it.
        if (!Preferences::HasKey(OruUnified::OruUnifiedControl::GDPR_PLAYER_PREFS_KEY))
            Preferences::SetInt(OruUnified::OruUnifiedControl::GDPR_PLAYER_PREFS_KEY, options_.consent);
        parts_ = BuildMainScene(runtime_->scene());
        sessionStart_ = record_.playSeconds;
        AutoplayRecord::Session session;
        session.startSeconds = sessionStart_;
        session.awaySeconds = awayBefore;
        tallied_ = {};
        if (index == 0) record_.startMoney = parts_.wallet->Earnings();
        // The levels the save holds were bought before: they are read once the first frame has
        // loaded them, not recorded as bought.
        levelsLoaded_ = false;
        lastCastAt_ = sessionStart_;
        // The new run's clocks start at zero, with nothing under way.
        fingerFreeAt_ = 0.0;
        castPending_ = false;
        steering_ = false;
        wasSwinging_ = true;
        wasRevealing_ = wasRevealingForEmpty_ = awaitingPay_ = false;

        Frame();
        // The saved levels are loaded, and the absence counted, as the first frame starts the scene.
        ReadLevels(false);
        levelsLoaded_ = true;
        session.earnRateAtStart = parts_.data->GetEarn();
        while (!Done(seconds)) {
            Act();
            // Ctrl-C or SIGTERM end the bot as they end the game: the report covers the play so far.
            if (!Frame()) {
                record_.interrupted = true;
                break;
            }
            if (record_.playSeconds - lastCastAt_ > kStuckSeconds) {
                record_.stuck = true;
                record_.stuckWhy = "no cast for " + std::to_string(static_cast<int>(kStuckSeconds / 60)) + " minutes";
                break;
            }
        }
        if (atSessionEnd_) atSessionEnd_(*runtime_, parts_);
        session.offlinePaid = parts_.offline->paidOffline.coins;
        session.endSeconds = record_.playSeconds;
        record_.sessions.push_back(session);
        record_.finalMoney = parts_.wallet->Earnings();
        for (const Upgrade& upgrade : Upgrade::All()) record_.finalLevels[upgrade.name] = parts_.data->Level(upgrade);
        record_.rewardedWatched += parts_.ads->rewardedShown;
        record_.interstitialsWatched += parts_.ads->interstitialsShown;
        record_.frames += runtime_->framesRun();
        parts_ = {};
        runtime_.reset();
    }

    void Away(double seconds) { awaySeconds_ += seconds; }

    bool CastsDone() const { return record_.interrupted || (castsMade_ >= options_.casts && !Busy()); }

private:
    struct ZoneDepth {
        std::string name;
        float minDepth;
    };

    // The wall clock of the game: the bot's epoch, the play so far and every absence.
    void FreezeClock() const {
        Time::FreezeWallClock(std::chrono::system_clock::time_point(kEpoch) +
                              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(record_.playSeconds + awaySeconds_)));
    }

    bool Frame() {
        FreezeClock();
        const int64_t moneyBefore = parts_.wallet->Earnings();
        const int64_t paidBefore = Paid();
        if (parts_.bar->rotate) TakeStock();
        const double before = Time::unscaledTime();
        const bool goOn = runtime_->Frame();
        record_.playSeconds += Time::unscaledTime() - before;
        Observe(moneyBefore, paidBefore);
        return goOn;
    }

    // Everything paid into the wallet this session.
    int64_t Paid() const {
        return parts_.payout->paidPlain.coins + parts_.payout->paidX2.coins + parts_.payout->paidX3.coins +
               parts_.offline->paidOffline.coins;
    }

    bool Busy() const {
        return parts_.hook && (!parts_.hook->ReadyToThrow() || parts_.adsSdk->isShowingAd() ||
                               parts_.offline->offLineBar->activeSelf() || Time::unscaledTime() < fingerFreeAt_);
    }

    bool Done(double seconds) const {
        if (Busy()) return false;
        if (castsMade_ >= options_.casts) return true;
        return seconds > 0.0 && record_.playSeconds - sessionStart_ >= seconds;
    }

    double Now() const { return record_.playSeconds; }

    void ReadLevels(bool record) {
        for (const Upgrade& upgrade : Upgrade::All()) {
            const int level = parts_.data->Level(upgrade);
            int& known = levels_[upgrade.name];
            if (record && level > known) {
                for (int l = known + 1; l <= level; ++l)
                    record_.upgrades.push_back({upgrade.name, l + 1, castsMade_, Now(), lastSpent_});
                lastSpent_ = 0;
            }
            known = level;
        }
    }

    // What the frame changed: the money paid and spent, the levels, a cast's start and its catch.
    void Observe(int64_t moneyBefore, int64_t paidBefore) {
        const int64_t paidIn = Paid() - paidBefore;
        const int64_t money = parts_.wallet->Earnings();
        const int64_t spent = moneyBefore + paidIn - money;
        if (spent > 0) {
            record_.coinsSpent += spent;
            lastSpent_ = spent;
        }
        ReadLevels(levelsLoaded_);

        // A cast: the bar has stopped.
        const bool swinging = parts_.bar->rotate;
        if (wasSwinging_ && !swinging && parts_.hook->HOOK_STATE == "idle" && !parts_.payout->IsTakingCatch()) {
            ++castsMade_;
            lastCastAt_ = Now();
            AutoplayRecord::Cast cast;
            cast.seconds = Now();
            cast.depth = -parts_.hook->depth;
            cast.bonus = static_cast<int>(std::lround(cast.depth)) - parts_.hook->lineLength;
            cast.balanceAtCast = stock_.balance;
            cast.cheapestAtCast = stock_.cheapest;
            cast.lengthPriceAtCast = stock_.lengthPrice;
            cast.lengthLevel = stock_.levels[0];
            cast.catchLevel = stock_.levels[1];
            cast.earnLevel = stock_.levels[2];
            record_.casts.push_back(cast);
            // A zone is reached once the line itself gets there, so that every cast fishes in it;
            // a lucky cast's bonus only shows it early.
            for (const ZoneDepth& zone : zoneDepths_)
                if (static_cast<float>(parts_.hook->lineLength) >= zone.minDepth && !zonesReached_.count(zone.name)) {
                    zonesReached_.insert(zone.name);
                    record_.zones.push_back({zone.name, zone.minDepth, castsMade_, Now()});
                }
        }
        wasSwinging_ = swinging;

        // The hook has surfaced: its catch is being revealed.
        const bool revealing = parts_.payout->stage == CatchPayout::Stage::Revealing;
        if (revealing && !wasRevealing_ && !record_.casts.empty()) {
            int count = 0;
            for (const auto& ref : parts_.bait->Catched) {
                const FishScript* fish = ref ? ref->GetComponent<FishScript>() : nullptr;
                if (!fish) continue;
                ++count;
                if (caught_.insert(fish->fishName).second) {
                    record_.firstCatches.push_back({fish->fishName, castsMade_, Now(), fish->price});
                    if (caught_.size() == record_.kinds.size() && !record_.bookComplete) {
                        record_.bookComplete = Now();
                        record_.bookCompleteCast = castsMade_;
                    }
                }
            }
            record_.casts.back().fish = count;
            awaitingPay_ = count > 0;
        }
        wasRevealing_ = revealing;
        if (awaitingPay_ && paidIn > 0 && parts_.payout->stage == CatchPayout::Stage::None) {
            awaitingPay_ = false;
            AutoplayRecord::Cast& cast = record_.casts.back();
            cast.paid = paidIn;
            cast.paidSeconds = Now();
            cast.balanceAfter = money;
            cast.cheapestStep = CheapestCoinStep();
        } else if (!awaitingPay_ && !record_.casts.empty() && revealing == false && wasRevealingForEmpty_) {
            record_.casts.back().balanceAfter = money;
            record_.casts.back().cheapestStep = CheapestCoinStep();
        }
        wasRevealingForEmpty_ = revealing;

        // Totals by way of collecting, kept across sessions.
        auto add = [](int64_t& total, int64_t now, int64_t& seen) {
            total += now - seen;
            seen = now;
        };
        add(record_.payoutsPlain, parts_.payout->paidPlain.coins, tallied_.plain);
        add(record_.payoutsX2, parts_.payout->paidX2.coins, tallied_.x2);
        add(record_.payoutsX3, parts_.payout->paidX3.coins, tallied_.x3);
        add(record_.payoutsOffline, parts_.offline->paidOffline.coins, tallied_.offline);
    }

    // The wallet and the panel as they stand before a frame in which the bar may stop.
    void TakeStock() {
        stock_.balance = parts_.wallet->Earnings();
        stock_.cheapest = CheapestCoinStep();
        const int last = static_cast<int>(parts_.data->config().upgradesConfig.lengthLine.size()) - 1;
        const Upgrade& length = Upgrade::Length();
        stock_.lengthPrice = parts_.data->Level(length) < last ? parts_.data->Price(length) : 0;
        for (size_t i = 0; i < Upgrade::All().size(); ++i) stock_.levels[i] = parts_.data->Level(Upgrade::All()[i]) + 1;
    }

    int64_t CheapestCoinStep() const {
        int64_t cheapest = std::numeric_limits<int64_t>::max();
        const int last = static_cast<int>(parts_.data->config().upgradesConfig.lengthLine.size()) - 1;
        // A step offered for an ad is not for coins while the offer stands.
        for (const Upgrade& upgrade : Upgrade::All())
            if (parts_.data->Level(upgrade) < last && !(parts_.panel->*upgrade.offered))
                cheapest = std::min<int64_t>(cheapest, parts_.data->Price(upgrade));
        return cheapest == std::numeric_limits<int64_t>::max() ? 0 : cheapest;
    }

    // --- Input, as a finger gives it -------------------------------------------------------

    Vec2 Screen(Vec2 reference) const {
        const Backend& backend = runtime_->backend();
        return {reference.x * static_cast<float>(backend.width()) / 1080.0f,
                reference.y * static_cast<float>(backend.height()) / 1920.0f};
    }

    void TapScreen(Vec2 p, double delay = 0.0) {
        const double at = Time::unscaledTime() + delay;
        runtime_->QueueInput({{at, ScriptedInput::Kind::PointerDown, 0, p}, {at + kFingerDown, ScriptedInput::Kind::PointerUp, 0, p}});
        fingerFreeAt_ = at + kFingerDown + 2.0 * kFrame;
    }

    // A tap on the middle of what the player sees of an element.
    void TapElement(const GameObject& element) { TapScreen(UI::FrameOnScreen(element).ScreenRect().center()); }

    static bool Clickable(const GameObject* object) {
        if (!object || !object->activeInHierarchy()) return false;
        const auto* button = object->GetComponent<UI::Button>();
        return button && button->IsClickable();
    }

    // --- What the bot does in a frame ------------------------------------------------------

    void Act() {
        if (castPending_ && !WaitForCast()) return;
        if (Time::unscaledTime() < fingerFreeAt_) return;
        if (parts_.adsSdk->isShowingAd()) return CloseAdWhenDone();
        // Asked to rate the game, the bot's player answers "later" and plays on.
        if (parts_.rateUs && parts_.rateUs->isOpen()) return AnswerRateUsLater();
        if (steering_ && parts_.hook->HOOK_STATE != "caughting") LiftFinger();
        if (parts_.offline->offLineBar->activeSelf()) return CollectOffline();
        if (parts_.payout->stage == CatchPayout::Stage::Offered) return CollectCatch();
        if (parts_.hook->HOOK_STATE == "caughting") {
            if (options_.steer) Steer();
            return;
        }
        if (!parts_.hook->ReadyToThrow() || !parts_.idleScreen->activeInHierarchy()) return;
        if (castsMade_ >= options_.casts) return;
        if (Spend()) return;
        Cast();
    }

    void CloseAdWhenDone() {
        // A rewarded ad is watched to its reward, an interstitial to the end of its countdown.
        if (parts_.adsSdk->secondsLeft() > 0) return;
        TapScreen(Screen(kAdClose));
    }

    void AnswerRateUsLater() {
        UI::Button* later = parts_.rateUs->laterButton();
        if (later && Clickable(&later->gameObject())) TapElement(later->gameObject());
    }

    void CollectOffline() {
        OfflineEarningTimer& offline = *parts_.offline;
        GameObject* x2 = &offline.btnDoubleEarn->gameObject();
        if (options_.payouts == Payouts::Double && Clickable(x2)) return TapElement(*x2);
        if (Clickable(offline.btnGetEarn)) TapElement(*offline.btnGetEarn);
    }

    void CollectCatch() {
        CatchPayout& payout = *parts_.payout;
        if (options_.payouts == Payouts::Double && OruAdsManager::IsAvailableRewarded()) {
            for (GameObject* button : {payout.btnTripleRew, payout.btnDoubleRew})
                if (Clickable(button)) return TapElement(*button);
        }
        if (Clickable(payout.btnGetCatch)) TapElement(*payout.btnGetCatch);
    }

    // The step the policy wants next, or none to save for.
    const Upgrade* Choose() const {
        const DataManager& data = *parts_.data;
        const ButtonScript& panel = *parts_.panel;
        const int64_t balance = parts_.wallet->Earnings();
        const int last = static_cast<int>(data.config().upgradesConfig.lengthLine.size()) - 1;
        std::vector<const Upgrade*> open;
        for (const Upgrade& upgrade : Upgrade::All())
            if (data.Level(upgrade) < last) open.push_back(&upgrade);
        if (open.empty()) return nullptr;
        // A step for an ad costs no coins: every policy takes it, the balanced one when it is the
        // turn of its upgrade.
        if (options_.spending != Spending::Balanced)
            for (const Upgrade* upgrade : open)
                if (panel.*upgrade->offered) return upgrade;
        auto price = [&data](const Upgrade* u) { return static_cast<int64_t>(data.Price(*u)); };
        switch (options_.spending) {
            case Spending::Greedy: {
                const Upgrade* best = nullptr;
                for (const Upgrade* upgrade : open)
                    if (price(upgrade) <= balance && (!best || price(upgrade) < price(best))) best = upgrade;
                return best;
            }
            case Spending::LengthFirst: {
                const Upgrade& length = Upgrade::Length();
                const bool lengthOpen = data.Level(length) < last;
                if (lengthOpen && price(&length) <= balance) return &length;
                const int64_t small = lengthOpen ? price(&length) / 4 : std::numeric_limits<int64_t>::max();
                const Upgrade* best = nullptr;
                for (const Upgrade* upgrade : open)
                    if (upgrade != &length && price(upgrade) <= std::min(balance, small) && (!best || price(upgrade) < price(best)))
                        best = upgrade;
                return best;
            }
            case Spending::Balanced: {
                const Upgrade* behind = open.front();
                for (const Upgrade* upgrade : open)
                    if (data.Level(*upgrade) < data.Level(*behind)) behind = upgrade;
                return panel.*behind->offered || price(behind) <= balance ? behind : nullptr;
            }
        }
        return nullptr;
    }

    bool Spend() {
        const Upgrade* next = Choose();
        if (!next) return false;
        GameObject* button = &(parts_.panel->*next->button)->gameObject();
        if (!Clickable(button)) return false;
        TapElement(*button);
        return true;
    }

    void Cast() {
        double delay = 0.0;
        if (options_.timing == CastTiming::Casual) {
            delay = std::uniform_real_distribution<double>(0.2, 3.0)(random_);
        } else {
            // The bar's angle is 90° × sin(2 t) of game time, read a couple of frames after the
            // finger comes down: the bot waits for the frame that lands in its band.
            const double t0 = Time::time();
            const RotatingBar& bar = *parts_.bar;
            for (int f = 0; f < 600; ++f) {
                const double t = t0 + (f + kCastLead) * kFrame;
                const double a = std::fabs(bar.maxRotation * std::sin(t * bar.speed));
                const bool hit = options_.timing == CastTiming::Perfect
                                     ? a <= Tuning::Cast::kPerfectWithin * 0.5
                                     : a > Tuning::Cast::kPerfectWithin + 4.0 && a < Tuning::Cast::kGoodWithin - 4.0;
                if (hit) {
                    delay = f * kFrame;
                    break;
                }
            }
        }
        // The tap is put in the queue only a couple of frames before it lands, at the moment chosen
        // now: a dialog that opens while the player waits (the rate-us one after a payout) is not
        // tapped through, it is answered first and the cast chosen again.
        castAt_ = Time::unscaledTime() + delay;
        castPending_ = true;
    }

    // True when the pending cast is dropped because something came over the bar; false while it
    // waits for its moment or once its tap is queued.
    bool WaitForCast() {
        const bool covered = parts_.adsSdk->isShowingAd() || (parts_.rateUs && parts_.rateUs->isOpen()) ||
                             parts_.offline->offLineBar->activeSelf() || !parts_.hook->ReadyToThrow() ||
                             !parts_.idleScreen->activeInHierarchy();
        if (covered) {
            castPending_ = false;
            return true;
        }
        if (castAt_ > Time::unscaledTime() + 2.0 * kFrame) return false;
        castPending_ = false;
        TapScreen(Screen(kCastTap), castAt_ - Time::unscaledTime());
        return false;
    }

    // Sweeps the bait toward the nearest fish above it on the way up, at most as fast as the
    // fastest drag a finger makes.
    void Steer() {
        const BaitScript& bait = *parts_.bait;
        if (bait.catchCount >= bait.maxCatch) return LiftFinger();
        const Vec3 at = parts_.baitObject->transform().position();
        float bestDistance = std::numeric_limits<float>::max();
        float targetX = at.x;
        for (const FishZone* zone : parts_.zones->listOfZones)
            for (const auto& ref : zone->Spawned) {
                GameObject* object = ref.Get();
                if (!object || object->destroyQueued() || !object->activeInHierarchy()) continue;
                const FishScript* fish = object->GetComponent<FishScript>();
                if (!fish || fish->baited) continue;
                const Vec3 p = object->transform().position();
                const float dy = p.y - at.y;
                if (dy < -0.3f || dy > 15.0f) continue;
                const float distance = std::hypot(p.x - at.x, dy);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    targetX = p.x;
                }
            }
        const float width = static_cast<float>(runtime_->backend().width());
        const float fastest = width / (60.0f * Tuning::Steering::kTopDragSweep);
        const float perPixel = static_cast<float>(kFrame) * parts_.steering->speed;  // world units a pixel moves the bait
        const float wanted = std::clamp((targetX - at.x) / perPixel, -fastest, fastest);
        const double now = Time::unscaledTime();
        const Vec2 rest = Screen({540.0f, kSteerY});
        if (!steering_) {
            runtime_->QueueInput({{now, ScriptedInput::Kind::PointerDown, 0, rest}});
            finger_ = rest;
            steering_ = true;
            return;
        }
        if (std::fabs(wanted) < 0.5f) return;
        const float x = finger_.x + wanted;
        if (x < width * 0.05f || x > width * 0.95f) {
            // The finger has run out of screen: lifted and put down in the middle again.
            LiftFinger();
            return;
        }
        finger_.x = x;
        runtime_->QueueInput({{now, ScriptedInput::Kind::PointerMove, 0, finger_}});
    }

    void LiftFinger() {
        if (!steering_) return;
        runtime_->QueueInput({{Time::unscaledTime(), ScriptedInput::Kind::PointerUp, 0, finger_}});
        steering_ = false;
        fingerFreeAt_ = Time::unscaledTime() + kFrame;
    }

    const AutoplayOptions& options_;
    AutoplayRecord& record_;
    const AutoplaySessionEnd& atSessionEnd_;
    std::mt19937_64 random_;
    std::unique_ptr<Runtime> runtime_;
    SceneParts parts_;
    std::vector<ZoneDepth> zoneDepths_;
    std::set<std::string> zonesReached_;
    std::set<std::string> caught_;
    std::map<std::string, int> levels_;
    struct {
        int64_t plain = 0, x2 = 0, x3 = 0, offline = 0;
    } tallied_;
    double sessionStart_ = 0.0;
    double awaySeconds_ = 0.0;
    double lastCastAt_ = 0.0;
    double fingerFreeAt_ = 0.0;
    int64_t castsMade_ = 0;
    int64_t lastSpent_ = 0;
    bool wasSwinging_ = true;
    bool wasRevealing_ = false;
    bool wasRevealingForEmpty_ = false;
    bool awaitingPay_ = false;
    bool steering_ = false;
    bool levelsLoaded_ = false;
    bool castPending_ = false;
    double castAt_ = 0.0;
    Vec2 finger_{};
    struct {
        int64_t balance = 0, cheapest = 0, lengthPrice = 0;
        int levels[3] = {0, 0, 0};
    } stock_;
};

}  // namespace

AutoplayRecord RunAutoplay(const AutoplayOptions& options, const AutoplaySessionEnd& atSessionEnd) {
    AutoplayRecord record;
    record.options = options;
    const Switches switches(options);
    const bool ownFolder = options.saveFolder.empty();
    const std::filesystem::path folder = ownFolder ? NewSaveFolder() : options.saveFolder;
    struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code error;
            if (!folder.empty()) std::filesystem::remove_all(folder, error);
        }
    } cleanup{ownFolder ? folder : std::filesystem::path()};

    Bot bot(options, record, atSessionEnd);
    const int sessions = options.sessions > 0 ? options.sessions : 1;
    const double length = options.sessions > 0 ? options.sessionSeconds : 0.0;
    for (int s = 0; s < sessions && !bot.CastsDone() && !record.stuck; ++s) {
        const double away = s > 0 ? options.awaySeconds : 0.0;
        bot.Away(away);
        bot.PlaySession(folder, s, length, away);
    }
    return record;
}
