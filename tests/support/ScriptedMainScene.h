#pragma once

#include "HeadlessGame.h"
#include "SceneBuilder.h"
#include "ScriptedAdsSdk.h"
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "fish/BaitScript.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "platform/physics/Collider.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

#include <filesystem>
#include <stdexcept>
#include <string>

// The real scene as a release build plays it, on a save folder of its own, with an ads SDK whose
// readiness and events the test drives. Start and Restart build the scene and run its first frame.
class ScriptedMainScene {
public:
    // On a save folder of its own, or on `saveFolder`, which it uses as it is and leaves behind.
    explicit ScriptedMainScene(const std::filesystem::path& saveFolder = {}) : game(Options(saveFolder)) {
        Engine::Device::SetDevelopmentBuild(false);
    }
    ~ScriptedMainScene() { Engine::Device::SetDevelopmentBuild(wasDevelopment_); }

    void Start() {
        BuildMainScene(game.scene());
        ads = game.scene().FindObjectOfType<OruAdsManager>();
        ads->sdk = &sdk;
        game.Frames(1);
    }
    // Quits and starts again on the same save folder; `before` runs between, with the store open.
    template <class Before>
    void Restart(Before before) {
        game.Restart();
        sdk.calls.clear();
        before();
        Start();
    }
    void Restart() {
        Restart([] {});
    }

    MoveScript& hook() { return *MoveScript::instance; }
    BaitScript& bait() { return *BaitScript::instance; }
    RotatingBar& bar() { return *game.scene().FindObjectOfType<RotatingBar>(); }

    static const FishTemplate& TemplateOf(FishScript::FishCategory category) {
        for (const FishTemplate& t : FishContent::Shipped().templates)
            if (t.category == category) return t;
        throw std::runtime_error("no template of the category");
    }

    // Puts a fish of this template price on the bait, as a touch on the way up does.
    FishScript& HookFish(int price, FishScript::FishCategory category = FishScript::FishCategory::REGULAR) {
        Engine::GameObject* object = game.scene().Instantiate(TemplateOf(category).name, Engine::Vec3{0.0f, -5.0f, 0.0f});
        auto* fish = object->GetComponent<FishScript>();
        fish->price = price;
        const std::string state = hook().HOOK_STATE;
        hook().HOOK_STATE = "caughting";
        bait().OnTriggerEnter(*object->GetComponent<Engine::Collider>());
        hook().HOOK_STATE = state;
        return *fish;
    }

    // Hands the catch to the payout as the cycle does at the surface.
    void StartPayout() {
        bar().rotate = false;
        hook().HOOK_STATE = "idle";
        hook().StartRoutine(hook().countingFish());
    }

    // The rewarded ad on screen grants its reward and closes, or closes without it.
    void CompleteRewarded() {
        ads->OnRewardedAdReceivedRewardEvent("rew", "coins", 1);
        ads->OnRewardedAdDismissedEvent("rew");
    }
    void SkipRewarded() { ads->OnRewardedAdDismissedEvent("rew"); }

    template <class Predicate>
    bool RunUntil(Predicate done, double seconds = 60.0) {
        const double end = Engine::Time::unscaledTime() + seconds;
        while (!done()) {
            if (Engine::Time::unscaledTime() > end) return false;
            game.Frames(1);
        }
        return true;
    }

    HeadlessGame game;
    ScriptedAdsSdk sdk;
    OruAdsManager* ads = nullptr;

private:
    static HeadlessGame::Options Options(const std::filesystem::path& saveFolder) {
        HeadlessGame::Options options;
        options.withSaveFolder = true;
        options.keptSaveFolder = saveFolder;
        return options;
    }
    bool wasDevelopment_ = Engine::Device::isDevelopmentBuild();
};
