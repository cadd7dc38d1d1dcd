#include "EffectsBuilder.h"

#include "DrawOrder.h"
#include "SceneParts.h"
#include "WidgetKit.h"
#include "cycle/CastCount.h"
#include "cycle/RotatingBar.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/Upgrade.h"
#include "effects/FirstTutor.h"
#include "effects/MoveOnLine.h"
#include "effects/ParticleScript.h"
#include "effects/PulseAnimation.h"
#include "effects/ShowWithHideText.h"
#include "platform/drawing/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
namespace ui = Engine::UI;
using ui::Anchors;

// Vents on the floor of the shallow water, seen under the boat between casts.
constexpr Vec3 kVents[] = {{-2.3f, -4.2f, 0.0f}, {2.1f, -4.6f, 0.0f}};

}  // namespace

EffectsBuilder::EffectsBuilder(Engine::Scene& scene, SceneParts& parts) : scene_(scene), parts_(parts) {}

void EffectsBuilder::Build() {
    // The catch's and the absence's collect buttons breathe: the one thing to press.
    parts_.payout->btnGetCatch->AddComponent<PulseAnimation>();
    parts_.offline->btnGetEarn->AddComponent<PulseAnimation>();

    // An upgrade the balance covers pulses every few seconds; one it does not stays still.
    ButtonScript& panel = *parts_.panel;
    for (const Upgrade& upgrade : Upgrade::All()) {
        ui::Button* button = panel.*upgrade.button;
        auto* pulse = button->gameObject().AddComponent<PulseAnimation2>();
        pulse->maxScale = 1.08f;
        pulse->time = 0.25f;
        pulse->delay = 2.0f;
        pulse->onlyWhileInteractable = button;
    }

    // The grade of a cast ("PERFECT! +20m") says itself over the gauge and goes, instead of
    // covering the angler for the whole cast.
    GameObject* result = parts_.bar->textBar;
    parts_.bar->onResultShown = [result] { ShowWithHideText::ReplaceOn(*result); };

    BuildFirstCastHint();
    BuildBubbleVents();
}

// Until the first cast a hand under the gauge swings towards its middle, where a stop is perfect.
// It lies over the casting control and takes no tap of its own: the first touch casts and closes it.
void EffectsBuilder::BuildFirstCastHint() {
    const WidgetKit kit(scene_);
    ui::Button& control = *parts_.castButton;
    ui::Rect& area = *control.GetComponent<ui::Rect>();
    ui::Image* overlay = kit.Picture(area, {.name = "First Cast Hint", .anchors = Anchors::Stretch(), .size = {0, 0},
                                            .color = WidgetKit::Palette::kClear, .raycastTarget = true});
    overlay->gameObject().AddComponent<FirstTutor>();
    ui::Rect& hint = *overlay->GetComponent<ui::Rect>();
    // The gauge's hub is 420 reference pixels below the top of the screen; the fingertip (14 % down
    // the picture) stays just under it, swinging in from the right of the gauge to its middle.
    ui::Rect* middle = ui::CreateElement(scene_, "Gauge Middle", hint, Anchors::Top(), {0, -520}, {10, 10});
    ui::Image* hand = kit.Picture(hint, {.name = "Hand", .anchors = Anchors::Top(), .at = {250, -520},
                                         .size = {140, 140}, .sprite = "tap_hand.svg"});
    auto* swing = hand->gameObject().AddComponent<MoveOnLine>();
    swing->pointFinish = &middle->gameObject();
    swing->time = 0.9f;
    swing->easetype = Engine::Ease::InOutSine;
    GameObject* hintObject = &overlay->gameObject();
    // A cast from the keyboard closes it as well.
    control.onClick().AddListener([hintObject] { hintObject->SetActive(false); });
    hintObject->SetActive(CastCount::Get() == 0);
}

void EffectsBuilder::BuildBubbleVents() {
    for (const Vec3& at : kVents) {
        GameObject* vent = scene_.CreateObject("Bubble Vent");
        vent->transform().SetPosition(at);
        auto* bubbles = vent->AddComponent<Engine::ParticleSystem>();
        bubbles->sprite = Engine::Sprite("sprites/rig/bubble.svg");
        bubbles->playOnAwake = false;
        bubbles->looping = false;
        bubbles->duration = 1.6f;
        bubbles->emissionRate = 4.0f;
        bubbles->burstCount = 6;
        bubbles->lifetime = 3.2f;
        bubbles->startVelocity = {0.0f, 0.9f};
        bubbles->velocitySpread = {0.12f, 0.25f};
        bubbles->startSize = 0.14f;
        bubbles->endSize = 0.07f;
        bubbles->startColor = {1, 1, 1, 0.75f};
        bubbles->endColor = {1, 1, 1, 0.15f};
        bubbles->emitBox = {0.25f, 0.1f};
        bubbles->ceilingY = -0.05f;
        bubbles->effectsRandom = true;
        bubbles->SetSortingOrder(kOrderBubbles);
        // A positive delay is drawn again at start: each vent first bursts after 3 to 5 s.
        vent->AddComponent<ParticleScript>()->delayTime = 1.0f;
    }
}
