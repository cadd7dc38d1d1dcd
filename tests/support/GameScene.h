#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "HeadlessGame.h"
#include "SceneBuilder.h"
#include "ScriptedAdsSdk.h"
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "platform/base/Math.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/ui/UI.h"

// The real scene, as BuildMainScene makes it, in a headless game on a save folder of its own, and
// what a test does to it as a player would: taps and keys go through the frame loop's pointer and
// key events, so they hit (or miss) what is on the screen.
class GameScene {
public:
    struct Options {
        bool start = true;         // build the scene and run its first frame now; else Start() does
        bool release = false;      // play as a release build: real ads of the local SDK, no money button
        bool scriptedAds = false;  // ads from `sdk`, which the test drives (a release build's game too)
        std::filesystem::path saveFolder{};  // used as it is and left behind; empty: a folder of its own
        // A player who agreed at an earlier start: no consent popup covers the game. Off for the
        // tests of the start-up itself.
        bool consentAnswered = true;
        uint64_t seed = 42;
        // The rate-us dialog opening by itself after a payout from the tenth cast on. Off unless a
        // test is about it, so that the taps of other tests are not covered by it.
        bool rateUsPrompt = false;
    };

    GameScene() : GameScene(Options{}) {}
    explicit GameScene(const Options& options);
    ~GameScene();

    // Builds the scene and runs its first frame.
    void Start();
    // Builds the scene only: what a test sets now is in place before any component starts.
    void Build();
    // Quits and starts again on the same save folder; `before` runs between, with the store open.
    void Restart(const std::function<void()>& before = {});

    SceneParts parts;
    MoveScript& hook() { return *parts.hook; }
    BaitScript& bait() { return *parts.bait; }
    Wallet& wallet() { return *parts.wallet; }
    RotatingBar& bar() { return *parts.bar; }
    CatchPayout& payout() { return *parts.payout; }
    OfflineEarningTimer& offline() { return *parts.offline; }
    ButtonScript& panel() { return *parts.panel; }
    DataManager& data() { return *parts.data; }
    OruAdsManager& ads() { return *parts.ads; }

    // A finger on a point of the 1080 × 1920 reference canvas, `delay` seconds from now, lifted
    // 0.05 s later; and a key pressed and let go the same way. Queued: the frames that follow play
    // them.
    void QueueTap(double delay, float x, float y);
    void QueueKey(double delay, Engine::Key key);
    // A tap on the casting control, queued.
    void Tap(float x = 540.0f, float y = 1200.0f) { QueueTap(0.0, x, y); }
    // A tap on the middle of an interface element, played until the finger is up and one frame
    // more. True when the element is a button and the tap clicked it (nothing covered it, it could
    // be pressed).
    bool Click(const Engine::GameObject& element);
    bool Click(const Engine::Component& element) { return Click(element.gameObject()); }
    // A key pressed now, played until it is handled.
    void Press(Engine::Key key);

    // Stops the swinging bar at `degrees`, as a tap would.
    void StopBarAt(float degrees);
    // Puts a fish of this template price on the bait, as a touch on the way up does.
    FishScript& HookFish(int price, FishScript::FishCategory category = FishScript::FishCategory::REGULAR);
    // Hands the catch to the payout as the cycle does at the surface.
    void StartPayout();
    // Waits until the surfaced cast's payout is offered and the bar swings again, then takes the
    // catch with the plain collect when there is one, as a player in a hurry would.
    bool CollectPayout(double seconds = 10.0);
    // The rewarded ad on screen (scripted ads) grants its reward and closes, or closes without it.
    void CompleteRewarded();
    void SkipRewarded();

    // Runs frames until the predicate holds; false when `seconds` pass first (unscaled: an ad that
    // pauses the game does not stop the clock of the test).
    template <class Predicate>
    bool RunUntil(Predicate done, double seconds = 60.0) {
        const double end = Engine::Time::unscaledTime() + seconds;
        while (!done()) {
            if (Engine::Time::unscaledTime() > end) return false;
            game.Frames(1);
        }
        return true;
    }

    static const FishTemplate& TemplateOf(FishScript::FishCategory category) {
        for (const FishTemplate& t : FishContent::Shipped().templates)
            if (t.category == category) return t;
        throw std::runtime_error("no template of the category");
    }

    HeadlessGame game;
    ScriptedAdsSdk sdk;

private:
    Engine::Vec2 ScreenPoint(float x, float y);
    static HeadlessGame::Options GameOptions(const Options& options);

    Options options_;
    bool wasDevelopment_;
};
