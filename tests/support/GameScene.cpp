/*
 * Runs the built scene in a headless game and plays it through queued input or direct calls on its
 * components. Build fills parts and applies the options before Start runs the first frame. Queued
 * input takes effect only as frames run, which Click and Press do themselves, while QueueTap and
 * QueueKey leave it to the caller.
 */
#include "GameScene.h"

#include <limits>

#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "economy/CatchPayout.h"
#include "fish/BaitScript.h"
#include "ads/OruAdsManager.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {
constexpr double kFingerDown = 0.05;  // seconds between a tap's finger down and up
}  // namespace

HeadlessGame::Options GameScene::GameOptions(const Options& options) {
    HeadlessGame::Options game;
    game.withSaveFolder = true;
    game.keptSaveFolder = options.saveFolder;
    game.seed = options.seed;
    return game;
}

GameScene::GameScene(const Options& options)
    : game(GameOptions(options)), options_(options), wasDevelopment_(Device::isDevelopmentBuild()) {
    // A development build unless asked otherwise, whatever the build type of the test program.
    Device::SetDevelopmentBuild(!options_.release && !options_.scriptedAds);
    if (options_.start) Start();
}

// The flag belongs to the whole process, so the value found at construction is put back for the
// tests that follow.
GameScene::~GameScene() { Device::SetDevelopmentBuild(wasDevelopment_); }

void GameScene::Build() {
    // An answer already in the store is kept, so a restart does not overwrite what a test saved.
    if (options_.consentAnswered && !Preferences::HasKey("UserAcceptGDPR")) Preferences::SetInt("UserAcceptGDPR", 1);
    parts = BuildMainScene(game.scene());
    if (options_.scriptedAds) parts.ads->sdk = &sdk;
    if (!options_.rateUsPrompt) parts.rateUs->castsBeforeOffer = std::numeric_limits<int>::max();
}

void GameScene::Start() {
    Build();
    game.Frames(1);
}

void GameScene::Restart(const std::function<void()>& before) {
    game.Restart();
    // These pointers lead into the scene of the run that ended, so they are emptied before the
    // callback runs. The scripted SDK outlives the restart and needs its call list cleared by
    // hand.
    parts = {};
    sdk.calls.clear();
    if (before) before();
    Start();
}

Vec2 GameScene::ScreenPoint(float x, float y) {
    const auto& backend = game.runtime().backend();
    // Each axis scales by itself: on a 1024 × 768 screen the point (540, 1200) becomes (512, 480).
    return {x * static_cast<float>(backend.width()) / 1080.0f, y * static_cast<float>(backend.height()) / 1920.0f};
}

void GameScene::QueueTap(double delay, float x, float y) {
    const double at = Time::unscaledTime() + delay;
    const Vec2 p = ScreenPoint(x, y);
    game.runtime().QueueInput({{at, ScriptedInput::Kind::PointerDown, 0, p},
                               {at + kFingerDown, ScriptedInput::Kind::PointerUp, 0, p}});
}

void GameScene::QueueKey(double delay, Key key) {
    const double at = Time::unscaledTime() + delay;
    game.runtime().QueueInput({{at, ScriptedInput::Kind::KeyDown, 0, {}, key},
                               {at + kFingerDown, ScriptedInput::Kind::KeyUp, 0, {}, key}});
}

bool GameScene::Click(const GameObject& element) {
    bool clicked = false;
    UI::Button* button = element.GetComponent<UI::Button>();
    // The listener writes to a local variable, so it has to be removed before this method returns.
    // Without a button nothing sets clicked, and the tap is still played to its end.
    const UI::ListenerToken token = button ? button->onClick().AddListener([&clicked] { clicked = true; }) : UI::ListenerToken{};
    const Ref<UI::Button> held(button);
    // Taken once, before any frame runs: an element that moves during the tap can be missed.
    const Vec2 p = UI::FrameOnScreen(element).ScreenRect().center();
    const double at = Time::unscaledTime();
    game.runtime().QueueInput({{at, ScriptedInput::Kind::PointerDown, 0, p},
                               {at + kFingerDown, ScriptedInput::Kind::PointerUp, 0, p}});
    // The finger comes up in the frame whose time has reached it; its click is handled then.
    const double up = at + kFingerDown;
    while (!clicked && Time::unscaledTime() <= up + 1.0 / 60.0) game.Frames(1);
    // The click may have closed the button's panel for good (a popup destroys itself).
    if (UI::Button* still = held.Get()) still->onClick().RemoveListener(token);
    // One frame more, in which what the click showed has started.
    game.Frames(1);
    return clicked;
}

void GameScene::Press(Key key) {
    QueueKey(0.0, key);
    // At 60 frames a second this is 0.1 s, enough to pass the key's release at 0.05 s.
    game.Frames(6);
}

// Sets the angle and calls the stop handler directly, with no frame in between that could turn the
// bar further.
void GameScene::StopBarAt(float degrees) {
    bar().rotate = true;
    bar().transform().SetLocalRotation(degrees);
    bar().onStopRotating();
}

FishScript& GameScene::HookFish(int price, FishScript::FishCategory category) {
    GameObject* object = game.scene().Instantiate(TemplateOf(category).name, Vec3{0.0f, -5.0f, 0.0f});
    auto* fish = object->GetComponent<FishScript>();
    fish->price = price;
    const std::string state = hook().HOOK_STATE;
    // The bait's trigger is called under this state and the former one is restored afterwards, so
    // a test can hook a fish at any point of the cycle. The price is set first, so it is in place
    // when the bait receives the fish.
    hook().HOOK_STATE = "caughting";
    bait().OnTriggerEnter(*object->GetComponent<Collider>());
    hook().HOOK_STATE = state;
    return *fish;
}

void GameScene::StartPayout() {
    // CollectPayout takes a swinging bar as the sign that the payout is on offer; a bar left
    // rotating would end that wait at once.
    bar().rotate = false;
    hook().HOOK_STATE = "idle";
    payout().OnHookSurfaced();
}

// Each of the two waits gets the full time, so the default can take about 20 s before it fails.
// With no collect bar showing there is nothing to press, and the result is true.
bool GameScene::CollectPayout(double seconds) {
    if (!RunUntil([&] { return bar().rotate; }, seconds)) return false;
    if (!payout().collectCatchBar->activeSelf()) return true;
    // With an ad to double it, the plain collect shows a little later.
    if (!RunUntil([&] { return payout().btnGetCatch->activeInHierarchy(); }, seconds)) return false;
    return Click(*payout().btnGetCatch);
}

// The reward comes before the dismissal; SkipRewarded sends the dismissal alone, which is how the
// two outcomes differ.
void GameScene::CompleteRewarded() {
    ads().OnRewardedAdReceivedRewardEvent("rew", "coins", 1);
    ads().OnRewardedAdDismissedEvent("rew");
}

void GameScene::SkipRewarded() { ads().OnRewardedAdDismissedEvent("rew"); }
