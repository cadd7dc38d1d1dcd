/*
 * Assembles the on-screen interface in code and joins the scripts behind it by handing each one
 * pointers to its partners. The public steps share one SceneParts: each step stores what it makes
 * there and later steps dereference it, so the order is casting bar, idle screen, upgrade panel,
 * payout. Clicks travel from a button through a small lambda straight to the bar, the panel, the
 * payout or the offline timer, without passing through the builder. Dialogs are built once, handed
 * to the scripts that use them and left inactive.
 */
#include "InterfaceBuilder.h"

#include <string>

#include "DrawOrder.h"
#include "SceneParts.h"
#include "WorldBuilder.h"
#include "ads/OruAdsManager.h"
#include "cycle/KeyTap.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "cycle/Skies.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "economy/DataLoader.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/SaveData.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Transform.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Scene;
using Engine::Sprite;
using Engine::Vec2;
namespace ui = Engine::UI;
using Palette = WidgetKit::Palette;
using ui::Anchors;
using ui::TextEffect;

// Keyboard layers, bottom to top: the cast control keeps the default layer 0.
enum KeyLayer : int { kLayerCollect = 10, kLayerOffline = 20, kLayerDialog = 30, kLayerAd = 40 };

// Pop-ups and the coin start in the open water under the boat, below the running total, and rise
// towards it; the coin then flies on up to the money label.
constexpr Vec2 kRevealPoint{0.0f, -200.0f};

// The file name is relative to the sounds folder, so "river.wav" loads "sounds/river.wav". An
// object may carry several sources, and the returned pointer is how the caller tells them apart.
Engine::AudioSource* AddSound(GameObject& object, const char* file, bool loop, bool playOnAwake, float volume) {
    auto* source = object.AddComponent<Engine::AudioSource>();
    source->clip = Engine::AudioClip::Load(std::string("sounds/") + file);
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    source->volume = volume;
    return source;
}

// Gives a panel its own key handling. `close` may be null for a panel that has to be answered
// rather than dismissed, and `button` and `close` may be the same button when closing is the only
// answer.
void AddKeys(GameObject& panel, ui::Button* button, ui::Button* close, int layer) {
    auto* keys = panel.AddComponent<KeyTap>();
    keys->button = button;
    keys->closeButton = close;
    keys->layer = layer;
}

}  // namespace

// The parts of an upgrade button that its upgrade's refresh writes.
struct InterfaceBuilder::UpgradeButton {
    ui::Button* button = nullptr;
    ui::Text* value = nullptr;
    ui::Text* price = nullptr;
    // Shown in place of the price; BuildUpgradeButton leaves it inactive, so a new button starts
    // out showing its price.
    GameObject* marker = nullptr;
};

// Only references to the scene and the parts are kept, so both must outlive the builder.
InterfaceBuilder::InterfaceBuilder(Scene& scene, SceneParts& parts) : scene_(scene), parts_(parts), kit_(scene) {}

// Runs first, because BuildIdleScreen and the later steps dereference parts_.bar. The hook and the
// bait must already be in parts_: both are written to below.
void InterfaceBuilder::BuildCastingBar() {
    GameObject* gauge = scene_.CreateObject("Casting Bar");
    // The gauge, its arc and its needle are all given this same point; moving the gauge in code
    // means changing the three together.
    gauge->transform().SetPosition({0.0f, 2.15f, 0.0f});
    WorldBuilder::AddSprite(scene_, &gauge->transform(), "Arc", Sprite("sprites/bar/bar_arc.svg", {2.4f, 1.28f}, {0.5f, 0.0f}),
                            {0.0f, 2.15f, 0.0f}, kOrderBar);
    // The needle is an object of its own under the gauge, so that it can turn while the arc stays
    // still.
    GameObject* needle = scene_.CreateObject("Needle", &gauge->transform());
    needle->transform().SetPosition({0.0f, 2.15f, 0.0f});
    auto* needleSprite = needle->AddComponent<Engine::SpriteRenderer>();
    needleSprite->SetSprite(Sprite("sprites/bar/bar_needle.svg", {0.24f, 1.2f}, {0.5f, 0.0667f}));
    needleSprite->SetSortingOrder(kOrderNeedle);

    // The script sits on the needle but its sounds sit on the gauge. Each sound has its own
    // source, so the river, the underwater loop, the line and the splash can overlap at their own
    // volumes. Only the river starts by itself; the splash is the one that does not loop.
    auto* bar = needle->AddComponent<RotatingBar>();
    bar->source = AddSound(*gauge, "river.wav", true, true, 0.55f);
    bar->sourceUnder = AddSound(*gauge, "underwater.wav", true, false, 0.6f);
    bar->sourceLine = AddSound(*gauge, "reel_line.wav", true, false, 0.5f);
    bar->sourceSplash = AddSound(*gauge, "splash.wav", false, false, 0.9f);
    bar->sky = parts_.skies;
    bar->hook = parts_.hookObject;
    bar->moveScript = parts_.hook;
    bar->baitscr = parts_.bait;
    // The links run both ways: the bar was handed the hook and the bait above, and here each of
    // them is handed the bar.
    parts_.hook->rotatingBar = bar;
    parts_.bait->rotatingBar = bar;
    parts_.bar = bar;
}

// Needs the bar from BuildCastingBar. It leaves the canvas, the idle screen and the cast button in
// parts_, where BuildUpgradePanel and BindDialogKeys pick them up.
void InterfaceBuilder::BuildIdleScreen() {
    ui::Canvas* canvas = ui::CreateCanvas(scene_, "Canvas");

    // The idle screen: the whole screen is the casting control, with a hint at the bottom.
    ui::Rect* idle = ui::CreateElement(scene_, "UI", *canvas, Anchors::Stretch(), {0, 0}, {0, 0});
    // With stretched anchors the size is added to the parent's, so {0, 0} means exactly as large
    // as the idle element.
    ui::Button* tap = kit_.Button(*idle, {.name = "Tap To Cast", .anchors = Anchors::Stretch(), .size = {0, 0}}).button;
    // This component has to stay on the cast button's own object: BindDialogKeys fetches it from
    // there to attach the menu key.
    tap->gameObject().AddComponent<KeyTap>();
    RotatingBar* bar = parts_.bar;
    // The lambda holds a copy of the bar pointer and not the builder, so a click still works once
    // the builder is gone. The bar must live as long as the button.
    tap->onClick().AddListener([bar] { bar->onStopRotating(); });
    // The hint and its hand go together, and only while the bar swings; the text's box starts
    // where the hand ends, so a long translation shrinks rather than running under it.
    ui::Rect* castHint = ui::CreateElement(scene_, "Cast Hint", *idle, Anchors::Bottom(), {0, 635}, {900, 160});
    // Positions are box centres: the hand at 210, 130 wide, ends at 275, and this box at 590, 600
    // wide, runs from 290 to 890 inside the 900 wide hint. Moving or widening either one uses up
    // that gap of 15.
    kit_.Label(*castHint, {.name = "Hint", .anchors = Anchors::Left(), .at = {590, 5}, .size = {600, 110}, .fontSize = 58,
                           .key = "TAP_TO_CAST", .effect = TextEffect::Shadow, .alignment = ui::TextAnchor::MiddleLeft,
                           .wrap = false});
    kit_.Picture(*castHint, {.name = "Hand", .anchors = Anchors::Left(), .at = {210, -5}, .size = {130, 150},
                             .sprite = "tap_hand.svg"});

    // A child of the canvas and not of the idle element, so switching the idle screen off leaves
    // the money in view.
    ui::Text* money = kit_.Label(*canvas, {.name = "Money", .anchors = Anchors::Top(), .at = {0, -95}, .size = {800, 120},
                                           .fontSize = 76, .color = Palette::kGold, .effect = TextEffect::Outline,
                                           .effectColor = Palette::kMoneyOutline});
    // The label has no translation key, so code supplies its text; this is what it reads until the
    // first balance is written.
    money->SetText("$ 0");

    // The catch counter fades in while the hook sinks.
    ui::Rect* counter = ui::CreateElement(scene_, "CatchedBar", *canvas, Anchors::Top(), {0, -240}, {380, 120});
    // The icon and the count start in the clear colour while their objects stay active, so the
    // counter is shown by changing colours. The hook receives both for that, along with their
    // parent.
    ui::Image* fishIcon = kit_.Picture(*counter, {.name = "Fish", .anchors = Anchors::Left(), .at = {70, 0},
                                                  .size = {130, 100}, .sprite = "icon_fish.svg", .color = Palette::kClear,
                                                  .raycastTarget = true});
    ui::Text* count = kit_.Label(*counter, {.name = "Count", .anchors = Anchors::Right(), .at = {-110, 0},
                                            .size = {220, 110}, .fontSize = 70, .color = Palette::kClear,
                                            .effect = TextEffect::Outline, .effectColor = Palette::kWaterOutline});

    ui::Text* result = kit_.Label(*canvas, {.name = "Result", .anchors = Anchors::Center(), .at = {0, 380},
                                            .size = {1000, 150}, .fontSize = 96, .color = Palette::kResult,
                                            .effect = TextEffect::Outline, .effectColor = Palette::kGoldOutline});
    // Hidden until a cast has a result to show. The bar gets this object as textBar, and
    // BuildPayout passes the same one on to the payout.
    result->gameObject().SetActive(false);

    bar->textBar = &result->gameObject();
    bar->castHint = &castHint->gameObject();
    bar->clipMiss = Engine::AudioClip::Load("sounds/miss.wav");
    bar->ui = &idle->gameObject();
    // Stored as an object, not as a text. BuildUpgradePanel and BuildPayout later ask it for its
    // Text component, so the text must stay on this very object.
    bar->money = &money->gameObject();
    MoveScript* hook = parts_.hook;
    hook->CatchedBar = &counter->gameObject();
    hook->fishImage = fishIcon;
    hook->numberText = count;
    parts_.canvas = canvas;
    parts_.idleScreen = &idle->gameObject();
    parts_.castButton = tap;
}

// Builds one button from its Upgrade entry and returns the pieces that change later; the icon and
// the title are set once and not handed back. The buttons differ only in the entry's name, x
// position, sprites and title key, so the layout is shared by them all.
InterfaceBuilder::UpgradeButton InterfaceBuilder::BuildUpgradeButton(ui::Rect& idle, const Upgrade& upgrade) {
    UpgradeButton parts;
    const WidgetKit::Pressable made = kit_.Button(idle, {.name = upgrade.buttonName, .anchors = Anchors::Bottom(),
                                                         .at = {upgrade.buttonX, 250}, .size = {320, 400},
                                                         .sprite = upgrade.buttonSprite});
    parts.button = made.button;
    // The grey sprite is the disabled look; the tint would only fade it.
    ui::Button::Colors colors;
    colors.disabled = Palette::kWhite;
    parts.button->SetColors(colors);
    ui::Rect& rect = *made.rect;
    kit_.Picture(rect, {.name = "Icon", .anchors = Anchors::Top(), .at = {0, -82}, .size = {118, 118}, .sprite = upgrade.icon});
    kit_.Label(rect, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -172}, .size = {300, 56}, .fontSize = 40,
                      .key = upgrade.titleKey, .effect = TextEffect::Shadow, .effectColor = Palette::kLabelShadow,
                      .wrap = false});
    // The value and the price have no key and start without text, which the panel writes through
    // the returned pointers.
    parts.value = kit_.Label(rect, {.name = "Value", .anchors = Anchors::Center(), .at = {0, -40}, .size = {300, 60},
                                    .fontSize = 46, .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow,
                                    .wrap = false});

    // The coin hangs on the price label, so that hiding the label hides the whole price.
    parts.price = kit_.Label(rect, {.name = "Price", .anchors = Anchors::Bottom(), .at = {30, 62}, .size = {220, 76},
                                    .fontSize = 48, .color = Palette::kPrice, .effect = TextEffect::Outline,
                                    .effectColor = Palette::kLabelShadow});
    // The price box is centred at 30 and 220 wide, so its left edge is at -80. The coin's centre
    // lies 32 further left and the coin is 64 wide, so it spans -144 to -80 and touches the box
    // without covering the digits. Together they reach from -144 to 140, inside the 320 wide
    // button.
    kit_.Picture(*parts.price->GetComponent<ui::Rect>(), {.name = "Coin", .anchors = Anchors::Left(), .at = {-32, 0},
                                                          .size = {64, 64}, .sprite = "icon_coin.svg"});

    // The marker sits at the same height as the price and covers the same strip, so only one of
    // them may be visible at a time. Inside its 290 the icon ends at 78 and the word starts at 85.
    ui::Rect* marker = ui::CreateElement(scene_, "Ad Marker", rect, Anchors::Bottom(), {0, 62}, {290, 76});
    kit_.Picture(*marker, {.name = "Ad", .anchors = Anchors::Left(), .at = {40, 0}, .size = {76, 76}, .sprite = "icon_ad.svg"});
    kit_.Label(*marker, {.name = "Free", .anchors = Anchors::Right(), .at = {-105, 0}, .size = {200, 76}, .fontSize = 46,
                         .key = "FREE", .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow,
                         .wrap = false});
    marker->gameObject().SetActive(false);
    parts.marker = &marker->gameObject();
    return parts;
}

// A row of the settings panel: an icon switch with its name beside it.
ui::Button* InterfaceBuilder::BuildSettingsRow(ui::Rect& body, float y, const char* key, const char* icon,
                                               ui::Image*& image) {
    // The key serves both as the button's object name and as the label's translation key. The
    // switch spans -315 to -145 and the label -120 to 340, which leaves 25 between them.
    const WidgetKit::Pressable made = kit_.Button(body, {.name = key, .anchors = Anchors::Top(), .at = {-230, y},
                                                         .size = {170, 170}, .sprite = "button_blue.svg", .icon = icon,
                                                         .iconInset = 20});
    // Hands the icon back through the reference, so the caller chooses which script's field will
    // own the switching of its picture.
    image = made.icon;
    kit_.Label(body, {.name = "Label", .anchors = Anchors::Top(), .at = {110, y}, .size = {460, 100}, .fontSize = 58,
                      .color = Palette::kInk, .key = key, .alignment = ui::TextAnchor::MiddleLeft, .wrap = false});
    return made.button;
}

// The upgrade panel: the money label's viewer, three upgrade buttons at the bottom of the idle
// screen, the settings and trophy buttons at the top corners, their dialogs and the development
// money button. Each upgrade button shows its icon, name, what the next step adds and its price, or
// the ad marker when that step is offered for a rewarded ad.
void InterfaceBuilder::BuildUpgradePanel() {
    // Everything read here comes from earlier steps: the bar with its money object, the idle
    // screen and the canvas. The panel script is added to the idle screen's own object, so it is
    // switched on and off together with that screen.
    RotatingBar* bar = parts_.bar;
    GameObject* idleObject = parts_.idleScreen;
    ui::Canvas& canvas = *parts_.canvas;
    ui::Rect& idle = *idleObject->GetComponent<ui::Rect>();
    auto* panel = idleObject->AddComponent<ButtonScript>();
    panel->moveScript = parts_.hook;
    panel->baitScript = parts_.bait;
    panel->wallet = parts_.wallet;
    panel->clipOpen = Engine::AudioClip::Load("sounds/tap.wav");
    panel->clipUpgrade = Engine::AudioClip::Load("sounds/upgrade.wav");
    panel->moneyViewer.wallet = parts_.wallet;
    panel->moneyViewer.moneyText = bar->money->GetComponent<ui::Text>();
    panel->disabledSprite = Sprite("sprites/ui/button_grey.svg");

    // Each entry holds pointers to members that say which panel fields receive its parts, so the
    // loop needs no case per upgrade. The list must between its entries fill lengthButton,
    // strengthButton and offlineEarnButton, because all three are dereferenced further down.
    for (const Upgrade& upgrade : Upgrade::All()) {
        const UpgradeButton made = BuildUpgradeButton(idle, upgrade);
        panel->*upgrade.button = made.button;
        panel->*upgrade.valueText = made.value;
        panel->*upgrade.priceText = made.price;
        panel->*upgrade.adMarker = made.marker;
    }
    // The lambda keeps a reference to the list element itself, not a copy, so the entries of
    // Upgrade::All() must stay in place for as long as the buttons can be clicked.
    for (const Upgrade& upgrade : Upgrade::All())
        (panel->*upgrade.button)->onClick().AddListener([panel, &upgrade] { panel->OnUpgradeClicked(upgrade); });

    // These corner buttons hang on the canvas root, outside the idle element, so hiding the idle
    // screen does not hide them. That is why the bar is handed each of them separately below.
    ui::Rect& root = *canvas.GetComponent<ui::Rect>();
    ui::Button* settings = kit_.Button(root, {.name = "Settings Button", .anchors = Anchors::TopLeft(), .at = {95, -95},
                                              .size = {130, 130}, .icon = "icon_settings.svg"})
                               .button;
    ui::Button* trophy = kit_.Button(root, {.name = "Trophy Button", .anchors = Anchors::TopRight(), .at = {-95, -95},
                                            .size = {130, 130}, .icon = "icon_trophy.svg"})
                             .button;
    panel->btnOpenSettings = settings;
    panel->btnOpenTrophy = trophy;

    // Sits under the trophy button: that one spans -160 to -30 from the top and this one -315 to
    // -185. Its caption is written directly and has no translation key.
    const WidgetKit::Pressable cheat = kit_.Button(root, {.name = "Money Button", .anchors = Anchors::TopRight(),
                                                          .at = {-95, -250}, .size = {130, 130}, .icon = "icon_coin.svg"});
    kit_.Label(*cheat.rect, {.name = "Label", .anchors = Anchors::Bottom(), .at = {0, -10}, .size = {200, 50},
                             .fontSize = 36, .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow})
        ->SetText("+1M");
    panel->btnCheat = &cheat.button->gameObject();

    const WidgetKit::Modal book = kit_.Dialog(canvas, {.name = "Trophy Panel", .at = {0, 40}, .titleKey = "TROPHIES",
                                                       .closeButton = true});
    // The dialog starts closed; the panel keeps its root to show it and its close button to leave
    // it. The empty body goes into parts_, for whoever fills in the trophies.
    book.root->SetActive(false);
    panel->trophyPanel = book.root;
    panel->btnCloseTrophy = book.close;
    parts_.trophyBook = book.body;

    const WidgetKit::Modal settingsDialog = kit_.Dialog(canvas, {.name = "Settings Panel", .at = {0, 40},
                                                                 .titleKey = "SETTINGS", .closeButton = true});
    settingsDialog.root->SetActive(false);
    panel->settingsPanel = settingsDialog.root;
    panel->btnCloseSettings = settingsDialog.close;
    ui::Rect& body = *settingsDialog.body;
    // The row writes its icon into muteBtnImg, and the two sprites that follow are what that image
    // swaps between. The row starts with the sound-on icon, the same picture as unMuteSprite.
    panel->muteButton = BuildSettingsRow(body, -300, "SOUND", "icon_sound_on.svg", panel->muteBtnImg);
    panel->unMuteSprite = Sprite("sprites/ui/icon_sound_on.svg");
    panel->muteSprite = Sprite("sprites/ui/icon_sound_off.svg");
    // The button belongs to the panel but its icon goes to the bait script, so a change to the
    // vibration switch touches both.
    panel->vibrationButton = BuildSettingsRow(body, -500, "VIBRATION", "icon_vibration_on.svg", parts_.bait->vibImg);
    kit_.Label(body, {.name = "Language", .anchors = Anchors::Top(), .at = {0, -680}, .size = {700, 80}, .fontSize = 52,
                      .color = Palette::kInk, .key = "LANGUAGE"});
    const WidgetKit::Pressable language = kit_.Button(body, {.name = "Language Button", .anchors = Anchors::Top(),
                                                             .at = {0, -790}, .size = {560, 130},
                                                             .sprite = "button_blue.svg"});
    panel->languageButton = language.button;
    // No key here: the panel writes the name through this pointer. The size of -40 on a stretched
    // box leaves 20 free on each side, so 520 of the button's 560.
    panel->languageText = kit_.Label(*language.rect, {.name = "Name", .anchors = Anchors::Stretch(), .size = {-40, 0},
                                                      .fontSize = 54, .wrap = false});
    // Side by side the two buttons are narrow: a long name shrinks onto its one line.
    const WidgetKit::Pressable rate = kit_.Button(body, {.name = "Rate Button", .anchors = Anchors::Top(), .at = {-210, -930},
                                                         .size = {390, 130}, .sprite = "button_green.svg"});
    panel->rateUsBtn = rate.button;
    kit_.Label(*rate.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {-40, 0}, .fontSize = 50, .key = "RATE_US",
                            .shrinkTo = 0.4f, .wrap = false});
    // The privacy page's button; OruSocialButtons decides whether it shows.
    const WidgetKit::Pressable privacy = kit_.Button(body, {.name = "Privacy Button", .anchors = Anchors::Top(),
                                                            .at = {210, -930}, .size = {390, 130},
                                                            .sprite = "button_blue.svg"});
    // Kept in parts_ and not in the panel. It spans 15 to 405 and the rate button -405 to -15, so
    // the pair is centred with 30 between them, and hiding this one leaves the other off centre.
    parts_.privacyButton = privacy.button;
    kit_.Label(*privacy.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {-40, 0}, .fontSize = 50,
                               .key = "PRIVACY", .shrinkTo = 0.4f, .wrap = false});

    // The bar must have these before BuildPayout runs, since the payout copies the three upgrade
    // button pointers from the bar and would not notice a later change.
    bar->lengthButton = &panel->lengthButton->gameObject();
    bar->strengthButton = &panel->strengthButton->gameObject();
    bar->earningsButton = &panel->offlineEarnButton->gameObject();
    bar->btnOptions = &settings->gameObject();
    bar->btnTrophy = &trophy->gameObject();
    // BuildPayout, BuildOfflineBar and BindDialogKeys all read the panel from here.
    parts_.panel = panel;
    BuildPanelHelp(body);

    // The data manager is still one link short after this block: its earningTimer is set in
    // BuildOfflineBar, once the timer exists.
    DataManager* data = parts_.data;
    data->btnScr = panel;
    data->moveScript = parts_.hook;
    data->baitScript = parts_.bait;
    data->wallet = parts_.wallet;
    // The loader and the snapshot each get an object without a parent, so hiding the idle screen
    // does not switch them off.
    auto* loader = scene_.CreateObject("DataLoader")->AddComponent<DataLoader>();
    loader->UI = idleObject;
    loader->btnScript = panel;
    auto* snapshot = scene_.CreateObject("SaveData")->AddComponent<SaveData>();
    snapshot->hook = parts_.hookObject;
    snapshot->moveScp = parts_.hook;
    snapshot->baitScript = parts_.bait;
}

// Makes the 620 wide buttons of the two payout dialogs. With the ad marker the label is narrowed
// to 480 and moved 60 to the right, so it runs from 130 to 610, clear of the icon at 35 to 125.
// Without it the label is centred and 580 wide.
ui::Button* InterfaceBuilder::BuildWideButton(ui::Rect& body, const char* name, Vec2 at, const char* sprite,
                                              const char* key, bool adMarker) {
    const WidgetKit::Pressable made =
        kit_.Button(body, {.name = name, .anchors = Anchors::Top(), .at = at, .size = {620, 150}, .sprite = sprite});
    kit_.Label(*made.rect, {.name = "Label", .anchors = Anchors::Stretch(), .at = {adMarker ? 60.0f : 0.0f, 0},
                            .size = {adMarker ? -140.0f : -40.0f, 0}, .fontSize = 60, .key = key,
                            .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow, .wrap = false});
    if (adMarker)
        kit_.Picture(*made.rect, {.name = "Ad", .anchors = Anchors::Left(), .at = {80, 0}, .size = {90, 90},
                                  .sprite = "icon_ad.svg"});
    return made.button;
}

// An amount of coins with a coin before it.
ui::Text* InterfaceBuilder::BuildAmount(ui::Rect& body, float y) {
    // The returned text is empty until a script writes the sum. The coin is a child of the body,
    // not of the text, so unlike an upgrade's price, hiding the amount alone leaves its coin on
    // screen.
    ui::Text* amount = kit_.Label(body, {.name = "Amount", .anchors = Anchors::Top(), .at = {50, y}, .size = {640, 150},
                                         .fontSize = 110, .color = Palette::kGold, .effect = TextEffect::Outline,
                                         .effectColor = Palette::kGoldOutline});
    kit_.Picture(body, {.name = "Coin", .anchors = Anchors::Top(), .at = {-250, y}, .size = {110, 110},
                        .sprite = "icon_coin.svg"});
    return amount;
}

// Comes last: it copies objects from the bar and the panel that the earlier steps filled in, and
// it needs the ads manager for the final key binding.
void InterfaceBuilder::BuildPayout() {
    // Registers a recipe under a name. The function captures nothing and makes its own kit from
    // the new object's scene, so it does not depend on this builder still being there when a
    // pop-up is made.
    Engine::Templates::Register("FishReward", [](GameObject& root) {
        auto* rect = root.AddComponent<ui::Rect>();
        rect->SetAnchors(Anchors::Center());
        rect->SetAnchoredPosition(kRevealPoint);
        rect->SetSizeDelta({560, 180});
        // The source has no clip and must not start by itself; the sound is left to the code that
        // shows the pop-up.
        root.AddComponent<Engine::AudioSource>()->playOnAwake = false;
        const WidgetKit popup(root.scene());
        // The picture has no sprite and the price no text, since both differ from catch to catch.
        // In the 560 wide box the fish spans 10 to 210 and the price 220 to 560. The names "Fish"
        // and "Price" are the only handles given to these children here.
        popup.Picture(*rect, {.name = "Fish", .anchors = Anchors::Left(), .at = {110, 0}, .size = {200, 130}});
        popup.Label(*rect, {.name = "Price", .anchors = Anchors::Right(), .at = {-170, 0}, .size = {340, 130},
                            .fontSize = 84, .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow});
    });
    Engine::Templates::Register("FlyCoin", [](GameObject& root) {
        auto* rect = root.AddComponent<ui::Rect>();
        rect->SetAnchors(Anchors::Center());
        rect->SetAnchoredPosition(kRevealPoint);
        rect->SetSizeDelta({96, 96});
        auto* image = root.AddComponent<ui::Image>();
        image->SetSprite(Sprite("sprites/ui/icon_coin.svg"));
        // A coin in flight passes over buttons, and as a raycast target it would swallow taps
        // meant for them.
        image->SetRaycastTarget(false);
    });

    // Set before the two dialog builders run, as both put their dialogs on this canvas. Being
    // separate from the main canvas, it stays up when the idle screen is hidden.
    payoutCanvas_ = ui::CreateCanvas(scene_, "Payout Canvas", 10);
    ui::Rect& root = *payoutCanvas_->GetComponent<ui::Rect>();
    auto* payout = payoutCanvas_->gameObject().AddComponent<CatchPayout>();
    RotatingBar* bar = parts_.bar;
    payout->moveScript = parts_.hook;
    payout->baitScript = parts_.bait;
    payout->rotatingBar = bar;
    payout->wallet = parts_.wallet;
    payout->btnScript = parts_.panel;
    payout->zones = parts_.zones;
    // The payout writes to the same money label as the panel's viewer, so the two share one text
    // and neither owns it.
    payout->money = bar->money->GetComponent<ui::Text>();
    payout->ui = bar->ui;
    payout->textBar = bar->textBar;
    payout->lengthButton = bar->lengthButton;
    payout->strengthButton = bar->strengthButton;
    payout->earningsButton = bar->earningsButton;
    parts_.hook->payout = payout;
    // Must be stored before the calls at the end of this method: BuildCollectPanel and
    // BuildOfflineBar both fetch the payout from parts_.
    parts_.payout = payout;

    ui::Text* total = kit_.Label(root, {.name = "Total Earned", .anchors = Anchors::Center(), .at = {0, 60},
                                        .size = {900, 150}, .fontSize = 100, .color = Palette::kGold,
                                        .effect = TextEffect::Outline, .effectColor = Palette::kGoldOutline});
    // Starts hidden. The offline timer is given this same label, so a change to its look or place
    // shows in both payouts.
    total->gameObject().SetActive(false);
    payout->totalEarnedText = total;
    payout->fishRewardCanvas = payoutCanvas_;
    payout->clipCatch = Engine::AudioClip::Load("sounds/tap.wav");
    payout->clipCatchRare = Engine::AudioClip::Load("sounds/reward.wav");
    // Has to be loaded before BuildOfflineBar, which copies this clip and the total label from the
    // payout into the timer.
    payout->clipCollect = Engine::AudioClip::Load("sounds/coin.wav");

    BuildCollectPanel();
    BuildOfflineBar();
    BindDialogKeys();
}

void InterfaceBuilder::BuildCollectPanel() {
    CatchPayout* payout = parts_.payout;
    const WidgetKit::Modal dialog = kit_.Dialog(*payoutCanvas_, {.name = "Collect Catch Bar", .size = {900, 980},
                                                                 .dim = Palette::kDimOverWater});
    ui::Rect& body = *dialog.body;
    kit_.Picture(body, {.name = "Catch", .anchors = Anchors::Top(), .at = {0, -150}, .size = {200, 150},
                        .sprite = "icon_fish.svg"});
    payout->totalEarnedRewardPanel = BuildAmount(body, -320);
    // The double and triple buttons share one place, so at most one may be active. The triple
    // starts hidden, which makes double the default offer; a script that shows one has to hide the
    // other.
    ui::Button* x2 = BuildWideButton(body, "Double Button", {0, -520}, "button_green.svg", "CLAIM_X2", true);
    ui::Button* x3 = BuildWideButton(body, "Triple Button", {0, -520}, "button_orange.svg", "CLAIM_X3", true);
    ui::Button* plain = BuildWideButton(body, "Collect Button", {0, -720}, "button_blue.svg", "COLLECT", false);
    x2->onClick().AddListener([payout] { payout->CollectMoneyX2(); });
    x3->onClick().AddListener([payout] { payout->CollectMoneyX3(); });
    plain->onClick().AddListener([payout] { payout->CollectMoney(); });
    x3->gameObject().SetActive(false);
    // The keys press the plain button, so a key press collects without starting an ad. There is no
    // close button: the catch has to be collected one way or another.
    AddKeys(*dialog.root, plain, nullptr, kLayerCollect);
    payout->collectCatchBar = dialog.root;
    payout->btnDoubleRew = &x2->gameObject();
    payout->btnTripleRew = &x3->gameObject();
    payout->btnGetCatch = &plain->gameObject();
    dialog.root->SetActive(false);
}

// The offline counterpart of the collect panel, with one multiplier instead of two. It reads the
// total label, the idle screen and the coin sound from the payout, so BuildPayout calls it after
// those are set.
void InterfaceBuilder::BuildOfflineBar() {
    const WidgetKit::Modal dialog = kit_.Dialog(*payoutCanvas_, {.name = "Offline Earnings Bar", .size = {900, 1040},
                                                                 .dim = Palette::kDimOverWater});
    ui::Rect& body = *dialog.body;
    kit_.Label(body, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -130}, .size = {760, 100}, .fontSize = 72,
                      .color = Palette::kInk, .key = "WELCOME_BACK"});
    kit_.Label(body, {.name = "Subtitle", .anchors = Anchors::Top(), .at = {0, -220}, .size = {760, 70}, .fontSize = 52,
                      .color = Palette::kInk, .key = "OFFLINE_EARNINGS"});
    ui::Text* away = kit_.Label(body, {.name = "Away", .anchors = Anchors::Top(), .at = {0, -300}, .size = {760, 60},
                                       .fontSize = 40, .color = Palette::kInk});
    ui::Text* amount = BuildAmount(body, -410);
    ui::Button* x2 = BuildWideButton(body, "Double Button", {0, -600}, "button_green.svg", "CLAIM_X2", true);
    ui::Button* plain = BuildWideButton(body, "Collect Button", {0, -800}, "button_blue.svg", "COLLECT", false);
    AddKeys(*dialog.root, plain, nullptr, kLayerOffline);

    // The timer lives on the canvas object and not on the dialog, so it keeps running while the
    // dialog is inactive.
    auto* timer = payoutCanvas_->gameObject().AddComponent<OfflineEarningTimer>();
    x2->onClick().AddListener([timer] { timer->CollectEarningsX2(); });
    plain->onClick().AddListener([timer] { timer->CollectEarnings(); });
    const CatchPayout& payout = *parts_.payout;
    timer->wallet = parts_.wallet;
    timer->btnScript = parts_.panel;
    timer->earnedText = amount;
    timer->awayText = away;
    // The same root is also stored as collectEarningBar below, so hiding either one hides the
    // whole dialog.
    timer->offLineBar = dialog.root;
    timer->btnDoubleEarn = x2;
    timer->collectEarningBar = dialog.root;
    timer->btnGetEarn = &plain->gameObject();
    timer->totalEarnedText = payout.totalEarnedText;
    timer->ui = payout.ui;
    timer->clipCollect = payout.clipCollect;
    // Completes the data manager's links that BuildUpgradePanel began.
    parts_.data->earningTimer = timer;
    parts_.offline = timer;
    dialog.root->SetActive(false);
}

// Collects the key bindings that cross from one step to another, which is why it runs after every
// panel and the ad canvas exist.
void InterfaceBuilder::BindDialogKeys() {
    const ButtonScript& panel = *parts_.panel;
    // Both roles go to the close button, because these dialogs have nothing to confirm. Their
    // layer of 30 lies above the collect panel's 10 and the offline bar's 20.
    AddKeys(*panel.trophyPanel, panel.btnCloseTrophy, panel.btnCloseTrophy, kLayerDialog);
    AddKeys(*panel.settingsPanel, panel.btnCloseSettings, panel.btnCloseSettings, kLayerDialog);
    // The menu key (a controller's Start) opens the settings from the idle screen and closes them.
    panel.settingsPanel->GetComponent<KeyTap>()->menuButton = panel.btnCloseSettings;
    // The same key opens here and closes in the line above because each KeyTap has its own
    // menuButton. Both lookups rely on a KeyTap being there already: the settings panel's was
    // added just above, the cast button's in BuildIdleScreen.
    parts_.castButton->GetComponent<KeyTap>()->menuButton = panel.btnOpenSettings;
    const OruAdsManager& ads = *parts_.ads;
    // At layer 40 the ad's placeholder outranks every dialog, including the collect panel or
    // offline bar whose button led to the ad.
    AddKeys(*ads.adCanvasGO, ads.fakeAdevertButton, ads.fakeAdevertButton, kLayerAd);
}
