/*
 * Builds the payout interface on a canvas of its own and hands its pieces to the scene's
 * MoveScript through that object's fields. BuildPayoutScene is the entry point: it finds the
 * MoveScript, registers the pop-up templates, then builds the running total and the two collect
 * dialogs, all of them hidden at first. Taps travel back the other way, through button listeners
 * that call MoveScript's collect methods. The last step gives keyboard control to dialogs built
 * elsewhere, which it looks up in the scene, so those have to exist before this runs.
 */
#include "PayoutScene.h"

#include "InterfaceText.h"

#include <string>

#include "cycle/KeyTap.h"
#include "cycle/MoveScript.h"
#include "ads/OruAdsManager.h"
#include "economy/ButtonScript.h"
#include "economy/OfflineEarningTimer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/ui/UI.h"
#include "publisher/UILocalization.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Scene;
using Engine::Sprite;
using Engine::Vec2;
namespace ui = Engine::UI;

// Keyboard layers, bottom to top.
// The cast control keeps the default layer 0.
enum Layer : int { kLayerCollect = 10, kLayerOffline = 20, kLayerDialog = 30, kLayerAd = 40 };

constexpr Color kInk = Color::FromRgba8(28, 62, 110);
constexpr Color kGold = Color::FromRgba8(255, 226, 92);
// Used as an outline colour for white text, with the last component as alpha.
constexpr Color kShadow{0.05f, 0.12f, 0.2f, 0.75f};
// Pop-ups and the coin start in the open water under the boat, below the running total, and rise
// towards it; the coin then flies on up to the money label.
constexpr Vec2 kRevealPoint{0.0f, -200.0f};

// The position counts from the parent's top centre, so a more negative y is lower. Callers step
// rows by 200, for example -520 and -720, which leaves a gap of 50 between buttons 150 high.
ui::Button* WideButton(Scene& scene, const char* name, ui::Rect& parent, Vec2 at, const char* sprite, const char* key,
                       bool adMarker) {
    ui::Button* button = ui::CreateButton(scene, name, parent, ui::Anchors::Top(), at, {620, 150},
                                          Sprite(std::string("sprites/ui/") + sprite));
    ui::Rect& rect = *button->GetComponent<ui::Rect>();
    // Stretch anchors with a zero size make the label fill the button; with the ad marker it moves
    // 50 to the right to make room for the icon.
    ui::Text* label = PanelText(scene, "Label", rect, ui::Anchors::Stretch(), {adMarker ? 50.0f : 0.0f, 0}, {0, 0}, 60,
                            Color::White(), key);
    label->SetEffect(ui::TextEffect::Outline, kShadow);
    if (adMarker) {
        auto* ad = ui::Create<ui::Image>(scene, "Ad", rect, ui::Anchors::Left(), {80, 0}, {90, 90});
        ad->SetSprite(Sprite("sprites/ui/icon_ad.svg"));
        // The icon lies on top of the button, so it must not take the tap meant for it.
        ad->SetRaycastTarget(false);
    }
    return button;
}

// A dimmed screen with a panel on it; returns the panel's body.
ui::Rect& Modal(Scene& scene, ui::Canvas& canvas, const char* name, Vec2 size, GameObject*& root) {
    ui::Rect* dim = ui::CreateElement(scene, name, canvas, ui::Anchors::Stretch(), {0, 0}, {0, 0});
    dim->gameObject().AddComponent<ui::Image>()->SetColor({0.0f, 0.03f, 0.08f, 0.55f});
    auto* panel = ui::Create<ui::Image>(scene, "Panel", *dim, ui::Anchors::Center(), {0, 0}, size);
    panel->SetSprite(Sprite("sprites/ui/panel.svg"));
    // The dim is the parent of the panel, so switching this one object on or off shows or hides
    // the whole dialog.
    root = &dim->gameObject();
    return *panel->GetComponent<ui::Rect>();
}

// The amount with a coin before it.
ui::Text* Amount(Scene& scene, ui::Rect& body, float y) {
    // No key is passed because the text is a number; whoever keeps the returned pointer fills it
    // in. The coin below uses the same y, so the two stay level.
    ui::Text* amount = PanelText(scene, "Amount", body, ui::Anchors::Top(), {50, y}, {640, 150}, 110, kGold);
    amount->SetEffect(ui::TextEffect::Outline, {0.35f, 0.15f, 0.0f, 0.9f});
    auto* coin = ui::Create<ui::Image>(scene, "Coin", body, ui::Anchors::Top(), {-250, y}, {110, 110});
    coin->SetSprite(Sprite("sprites/ui/icon_coin.svg"));
    coin->SetRaycastTarget(false);
    return amount;
}

// Puts the key handler on the panel's own object. The close button may be null, as for the two
// collect dialogs, which offer no way out except collecting.
KeyTap* Keys(GameObject& panel, ui::Button* button, ui::Button* close, int layer) {
    auto* keys = panel.AddComponent<KeyTap>();
    keys->button = button;
    keys->closeButton = close;
    keys->layer = layer;
    return keys;
}

// Only stores the two recipes under their names; the objects are made when a template is
// instantiated. The lambdas capture nothing and take the scene from the root they are given, so
// they hold no reference to the scene being built now.
void RegisterTemplates() {
    Engine::Templates::Register("FishReward", [](GameObject& root) {
        auto* rect = root.AddComponent<ui::Rect>();
        rect->SetAnchors(ui::Anchors::Center());
        rect->SetAnchoredPosition(kRevealPoint);
        rect->SetSizeDelta({560, 180});
        root.AddComponent<Engine::AudioSource>()->playOnAwake = false;
        Scene& scene = root.scene();
        // No sprite is set here and no price text below, since both differ from catch to catch;
        // the code that creates the pop-up provides them.
        auto* image = ui::Create<ui::Image>(scene, "Fish", *rect, ui::Anchors::Left(), {110, 0}, {200, 130});
        image->SetRaycastTarget(false);
        ui::Text* price = PanelText(scene, "Price", *rect, ui::Anchors::Right(), {-170, 0}, {340, 130}, 84, Color::White());
        price->SetEffect(ui::TextEffect::Outline, kShadow);
    });
    Engine::Templates::Register("FlyCoin", [](GameObject& root) {
        auto* rect = root.AddComponent<ui::Rect>();
        rect->SetAnchors(ui::Anchors::Center());
        rect->SetAnchoredPosition(kRevealPoint);
        rect->SetSizeDelta({96, 96});
        auto* image = root.AddComponent<ui::Image>();
        image->SetSprite(Sprite("sprites/ui/icon_coin.svg"));
        image->SetRaycastTarget(false);
    });
}

void BuildCollectPanel(Scene& scene, ui::Canvas& canvas, MoveScript& move) {
    GameObject* root = nullptr;
    ui::Rect& body = Modal(scene, canvas, "Collect Catch Bar", {900, 980}, root);
    auto* catchIcon = ui::Create<ui::Image>(scene, "Catch", body, ui::Anchors::Top(), {0, -150}, {200, 150});
    catchIcon->SetSprite(Sprite("sprites/ui/icon_fish.svg"));
    catchIcon->SetRaycastTarget(false);
    move.totalEarnedRewardPanel = Amount(scene, body, -320);
    ui::Button* x2 = WideButton(scene, "Double Button", body, {0, -520}, "button_green.svg", "CLAIM_X2", true);
    // Shares its place with the double button, so only one of the two may be active at a time;
    // this one starts switched off below.
    ui::Button* x3 = WideButton(scene, "Triple Button", body, {0, -520}, "button_orange.svg", "CLAIM_X3", true);
    ui::Button* plain = WideButton(scene, "Collect Button", body, {0, -720}, "button_blue.svg", "COLLECT", false);
    // The listeners copy this raw pointer, so the MoveScript has to live as long as the buttons
    // can be tapped.
    MoveScript* hook = &move;
    x2->onClick().AddListener([hook] { hook->CollectMoneyX2(); });
    x3->onClick().AddListener([hook] { hook->CollectMoneyX3(); });
    plain->onClick().AddListener([hook] { hook->CollectMoney(); });
    x3->gameObject().SetActive(false);
    // Keys are tied to the plain collect button, so a key press cannot choose one of the claims
    // marked with the ad icon.
    Keys(*root, plain, nullptr, kLayerCollect);
    move.collectCatchBar = root;
    move.btnDoubleRew = &x2->gameObject();
    move.btnTripleRew = &x3->gameObject();
    move.btnGetCatch = &plain->gameObject();
    root->SetActive(false);
}

void BuildOfflineBar(Scene& scene, ui::Canvas& canvas, MoveScript& move) {
    GameObject* root = nullptr;
    ui::Rect& body = Modal(scene, canvas, "Offline Earnings Bar", {900, 1040}, root);
    PanelText(scene, "Title", body, ui::Anchors::Top(), {0, -130}, {760, 100}, 72, kInk, "WELCOME_BACK");
    PanelText(scene, "Subtitle", body, ui::Anchors::Top(), {0, -230}, {760, 80}, 52, kInk, "OFFLINE_EARNINGS");
    ui::Text* amount = Amount(scene, body, -390);
    ui::Button* x2 = WideButton(scene, "Double Button", body, {0, -600}, "button_green.svg", "CLAIM_X2", true);
    ui::Button* plain = WideButton(scene, "Collect Button", body, {0, -800}, "button_blue.svg", "COLLECT", false);
    MoveScript* hook = &move;
    x2->onClick().AddListener([hook] { hook->CollectEarningsX2(); });
    plain->onClick().AddListener([hook] { hook->CollectEarnings(); });
    Keys(*root, plain, nullptr, kLayerOffline);

    // The timer sits on the canvas object rather than on the bar, because the bar is deactivated
    // at the end of this function and a component on it would be inactive too.
    auto* timer = canvas.gameObject().AddComponent<OfflineEarningTimer>();
    timer->earnedText = amount;
    timer->offLineBar = root;
    timer->btnDoubleEarn = x2;
    move.offlineEarn = timer;
    // The timer and the MoveScript both hold this same bar, so either can show or hide it; a
    // change to how it is shown has to suit both.
    move.collectEarningBar = root;
    move.btnGetEarn = &plain->gameObject();
    root->SetActive(false);
}

// Serves dialogs that other builders made. Each missing panel or button is skipped, and the close
// button is passed for both roles because closing is the only action bound here.
void BindDialogKeys(Scene& scene) {
    if (auto* panel = scene.FindObjectOfType<ButtonScript>()) {
        if (panel->trophyPanel && panel->btnCloseTrophy)
            Keys(*panel->trophyPanel, panel->btnCloseTrophy, panel->btnCloseTrophy, kLayerDialog);
        if (panel->settingsPanel && panel->btnCloseSettings)
            Keys(*panel->settingsPanel, panel->btnCloseSettings, panel->btnCloseSettings, kLayerDialog);
    }
    // These objects are found by name, so renaming either one silently leaves the ad without its
    // key binding.
    if (GameObject* ad = scene.Find("AdCanvas"))
        if (GameObject* close = scene.Find("CloseButton"))
            if (auto* button = close->GetComponent<ui::Button>()) Keys(*ad, button, button, kLayerAd);
}

}  // namespace

void BuildPayoutScene(Scene& scene) {
    auto* move = scene.FindObjectOfType<MoveScript>();
    // Leaving before anything is registered or created means a scene with no MoveScript gets no
    // half-built payout.
    if (!move) return;
    RegisterTemplates();
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Payout Canvas", 10);
    ui::Rect& root = *canvas->GetComponent<ui::Rect>();

    // Sits 60 above the centre, while pop-ups start at 200 below it, so they have 260 units to
    // rise before they reach the total.
    ui::Text* total = PanelText(scene, "Total Earned", root, ui::Anchors::Center(), {0, 60}, {900, 150}, 100, kGold);
    total->SetEffect(ui::TextEffect::Outline, {0.35f, 0.15f, 0.0f, 0.9f});
    total->gameObject().SetActive(false);
    move->totalEarnedText = total;
    move->fishRewardCanvas = canvas;
    move->clipCatch = Engine::AudioClip::Load("sounds/tap.wav");
    move->clipCatchRare = Engine::AudioClip::Load("sounds/reward.wav");
    move->clipCollect = Engine::AudioClip::Load("sounds/coin.wav");

    BuildCollectPanel(scene, *canvas, *move);
    BuildOfflineBar(scene, *canvas, *move);
    BindDialogKeys(scene);
}
