#include "PublisherBuilder.h"

#include <string>

#include "CrossPromoCanvas.h"
#include "cycle/RotatingBar.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/CatchPayout.h"
#include "economy/ButtonScript.h"
#include "SceneParts.h"
#include "WidgetKit.h"
#include "ads/OruAdsManager.h"
#include "core/DevelopmentMenu.h"
#include "cycle/KeyTap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/ui/UI.h"
#include "publisher/GDPRPopup.h"
#include "publisher/InternetConnectionPopup.h"
#include "publisher/LoadingIndicator.h"
#include "publisher/OruUnifiedCreator.h"

namespace {

using Engine::GameObject;
using Engine::Vec2;
namespace ui = Engine::UI;
using Palette = WidgetKit::Palette;
using ui::Anchors;
using ui::TextEffect;

// Draw orders: the popups over the game and the cross-promotion, the development menu over them,
// the ads (500 and up) over everything.
constexpr int kPopupOrder = 300;
constexpr int kDevelopmentMenuOrder = 400;
// Keyboard layers: over the game's dialogs (30), under an ad (40) the popups and the menu cannot
// show over anyway.
constexpr int kPopupKeyLayer = 35;
constexpr int kDevelopmentMenuKeyLayer = 38;

// A label whose text comes from a language file: it shrinks to fit its box in any language.
ui::Text* Fitted(ui::Text* text, float smallest) {
    text->SetBestFit(true, smallest);
    return text;
}

// The root of a popup template: a canvas over the screen, dimmed, with a panel in the middle.
ui::Rect& PopupPanel(GameObject& root, const WidgetKit& kit, Vec2 size) {
    auto* rect = root.AddComponent<ui::Rect>();
    rect->SetAnchors(Anchors::Stretch());
    rect->SetSizeDelta({0.0f, 0.0f});
    root.AddComponent<ui::Canvas>()->SetSortingOrder(kPopupOrder);
    // The dim takes every tap: the game beneath waits for the answer.
    kit.Picture(*rect, {.name = "Dim", .anchors = Anchors::Stretch(), .size = {0, 0}, .color = Palette::kDim,
                        .raycastTarget = true});
    return *kit.Picture(*rect, {.name = "Panel", .size = size, .sprite = "panel.svg", .raycastTarget = true})
                ->GetComponent<ui::Rect>();
}

// A wide button with a label the popup sets from its key.
ui::Button* PopupButton(const WidgetKit& kit, ui::Rect& panel, const char* name, Vec2 at, Vec2 size, const char* sprite) {
    const WidgetKit::Pressable made = kit.Button(panel, {.name = name, .anchors = Anchors::Top(), .at = at, .size = size,
                                                         .sprite = sprite});
    // One line on a button: a long word shrinks rather than wraps.
    Fitted(kit.Label(*made.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {-90, 0}, .fontSize = 58,
                                  .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow}),
           30.0f)
        ->SetWrap(false);
    return made.button;
}

void BuildConsentPopup(GameObject& root) {
    const WidgetKit kit(root.scene());
    ui::Rect& panel = PopupPanel(root, kit, {960, 1560});
    auto* popup = root.AddComponent<OruUnified::GDPRPopup>();
    popup->titleText = Fitted(kit.Label(panel, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -115},
                                                .size = {820, 100}, .fontSize = 70, .color = Palette::kInk}),
                              36.0f);
    popup->titleKey = "CONSENT_TITLE";

    // The consent text, scrolled by a drag, on a lighter sheet.
    constexpr Vec2 kSheet{840, 860};
    kit.Picture(panel, {.name = "Sheet", .anchors = Anchors::Top(), .at = {0, -650}, .size = kSheet,
                        .color = Engine::Color::FromRgba8(255, 255, 255, 150)});
    ui::ScrollView* scroll =
        ui::CreateScrollView(root.scene(), "Text Scroll", panel, Anchors::Top(), {0, -650}, {kSheet.x - 40, kSheet.y - 40});
    ui::Text* text = kit.Label(*scroll->content(), {.name = "Main Text", .anchors = Anchors::TopStretch(), .at = {0, 0},
                                                    .size = {-20, 100}, .fontSize = 40, .color = Palette::kInk,
                                                    .alignment = ui::TextAnchor::UpperLeft});
    text->SetBold(false);
    if (auto* rect = text->GetComponent<ui::Rect>()) rect->SetPivot({0.5f, 1.0f});
    // The foot of the sheet fades out: there is more below to scroll to.
    kit.Picture(*scroll->GetComponent<ui::Rect>(), {.name = "Fade", .anchors = Anchors::BottomStretch(), .at = {0, 45},
                                                     .size = {0, 90}, .sprite = "sheet_fade.svg"});
    popup->textScroll = scroll;
    popup->mainText = text;

    // Three dots in a wave while the text downloads.
    ui::Rect* dots = ui::CreateElement(root.scene(), "Loading", panel, Anchors::Top(), {0, -650}, {300, 100});
    for (int i = 0; i < 3; ++i)
        kit.Picture(*dots, {.name = "Dot", .at = {-90.0f + 90.0f * static_cast<float>(i), 0}, .size = {56, 56},
                            .sprite = "loading_dot.svg"});
    dots->gameObject().AddComponent<OruUnified::LoadingIndicator>();
    popup->loadingAnimation = &dots->gameObject();

    popup->buttonAgree = PopupButton(kit, panel, "Agree", {0, -1205}, {640, 150}, "button_green.svg");
    popup->buttonAgreeKey = "ACCEPT";
    popup->buttonDisagree = PopupButton(kit, panel, "Disagree", {0, -1380}, {640, 130}, "button_grey.svg");
    popup->buttonDisagreeKey = "DECLINE";

    // When the text cannot be loaded: why, and retry or later; nothing is answered.
    ui::Rect* failed = ui::CreateElement(root.scene(), "Failed", panel, Anchors::Stretch(), {0, 0}, {0, 0});
    popup->failedPanel = &failed->gameObject();
    popup->failedText = Fitted(kit.Label(*failed, {.name = "Why", .anchors = Anchors::Top(), .at = {0, -600},
                                                   .size = {780, 300}, .fontSize = 50, .color = Palette::kInk}),
                               30.0f);
    popup->failedKey = "NO_CONNECTION_TEXT";
    popup->buttonRetry = PopupButton(kit, *failed, "Retry", {0, -1205}, {640, 150}, "button_green.svg");
    popup->buttonRetryKey = "RETRY";
    popup->buttonLater = PopupButton(kit, *failed, "Later", {0, -1380}, {640, 130}, "button_grey.svg");
    popup->buttonLaterKey = "RATE_LATER";
    failed->gameObject().SetActive(false);

    // Space and Enter never answer (the answer is a tap, not a key meant for the game beneath); once
    // the text could not be loaded they retry and Escape is "later".
    auto* keys = root.AddComponent<KeyTap>();
    keys->button = popup->buttonRetry;
    keys->closeButton = popup->buttonLater;
    keys->layer = kPopupKeyLayer;
}

void BuildNoInternetPopup(GameObject& root) {
    const WidgetKit kit(root.scene());
    ui::Rect& panel = PopupPanel(root, kit, {900, 860});
    auto* popup = root.AddComponent<OruUnified::InternetConnectionPopup>();
    popup->titleText = Fitted(kit.Label(panel, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -120},
                                                .size = {780, 100}, .fontSize = 70, .color = Palette::kInk}),
                              36.0f);
    popup->titleKey = "NO_CONNECTION_TITLE";
    popup->mainText = Fitted(kit.Label(panel, {.name = "Text", .anchors = Anchors::Top(), .at = {0, -360},
                                               .size = {760, 280}, .fontSize = 50, .color = Palette::kInk}),
                             30.0f);
    popup->mainKey = "NO_CONNECTION_TEXT";
    popup->buttonRetry = PopupButton(kit, panel, "Retry", {0, -680}, {600, 150}, "button_green.svg");
    popup->buttonText = popup->buttonRetry->gameObject().GetComponentInChildren<ui::Text>();
    popup->buttonKey = "RETRY";
    auto* keys = root.AddComponent<KeyTap>();
    keys->button = popup->buttonRetry;
    keys->closeButton = popup->buttonRetry;
    keys->layer = kPopupKeyLayer;
}

}  // namespace

void PublisherBuilder::RegisterTemplates() {
    Engine::Templates::Register(kConsentPopupTemplate, BuildConsentPopup);
    Engine::Templates::Register(kNoInternetPopupTemplate, BuildNoInternetPopup);
}

void PublisherBuilder::RegisterCrossPromoCanvas(const SceneParts& parts) {
    // The dialogs of the idle screen and of the payout open over the banner's place in the sky, and
    // the cast's result ("PERFECT! +20m", "MISS") is written there while it shows.
    CrossPromoContent content;
    for (Engine::GameObject* panel : {parts.panel->settingsPanel, parts.panel->trophyPanel,
                                      parts.payout->collectCatchBar, parts.offline->offLineBar, parts.bar->textBar})
        content.givesWayTo.emplace_back(panel);
    content.banner = parts.promoBanner;
    Engine::Templates::Register(kCrossPromoCanvasTemplate,
                                [content](Engine::GameObject& root) { BuildCrossPromoCanvas(root, content); });
}

void PublisherBuilder::Build(Engine::Scene& scene, SceneParts& parts) {
    RegisterTemplates();
    RegisterCrossPromoCanvas(parts);
    auto* creator = scene.CreateObject("OruUnifiedCreator")->AddComponent<OruUnified::OruUnifiedCreator>();
    creator->checkInternetConnection = true;
    creator->requestGDPR = true;
    creator->noInternetPrefab = kNoInternetPopupTemplate;
    creator->gdprPrefab = kConsentPopupTemplate;
    creator->crossPromoCanvas = kCrossPromoCanvasTemplate;
    creator->ads = parts.ads;
    parts.publisher = creator;
    BuildDevelopmentMenu(scene, parts);
}

void PublisherBuilder::BuildDevelopmentMenu(Engine::Scene& scene, SceneParts& parts) {
    const WidgetKit kit(scene);
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Development Menu", kDevelopmentMenuOrder);
    ui::Rect& root = *canvas->GetComponent<ui::Rect>();
    auto* menu = canvas->gameObject().AddComponent<DevelopmentMenu>();

    const WidgetKit::Pressable open = kit.Button(root, {.name = "Development Button", .anchors = Anchors::TopLeft(),
                                                        .at = {95, -250}, .size = {130, 130}, .sprite = "button_orange.svg"});
    kit.Label(*open.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {0, 0}, .fontSize = 40,
                           .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow})
        ->SetText("DEV");
    menu->openButton = open.button;

    const WidgetKit::Modal dialog = kit.Dialog(*canvas, {.name = "Development Panel", .size = {900, 1300}, .closeButton = true});
    kit.Label(*dialog.body, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -120}, .size = {700, 100}, .fontSize = 64,
                             .color = Palette::kInk})
        ->SetText("Development");
    menu->panel = dialog.root;
    menu->closeButton = dialog.close;
    menu->list = ui::CreateElement(scene, "Buttons", *dialog.body, Anchors::TopStretch(), {0, -230}, {0, 1000}, {0.5f, 1.0f});
    // Two columns, so that the buttons of every feature fit the panel.
    menu->makeButton = [kit](ui::Rect& list, const std::string& label, int index) {
        const float x = index % 2 == 0 ? -205.0f : 205.0f;
        const float y = -70.0f - 160.0f * static_cast<float>(index / 2);
        const WidgetKit::Pressable made = kit.Button(list, {.name = "Button", .anchors = Anchors::Top(), .at = {x, y},
                                                            .size = {400, 130}, .sprite = "button_blue.svg"});
        made.button->gameObject().SetName(label);
        ui::Text* text = kit.Label(*made.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {-40, 0},
                                                .fontSize = 44, .effect = TextEffect::Outline,
                                                .effectColor = Palette::kLabelShadow});
        text->SetText(label);
        text->SetWrap(false);
        text->SetBestFit(true, 22.0f);
        return made.button;
    };
    auto* keys = dialog.root->AddComponent<KeyTap>();
    keys->closeButton = dialog.close;
    keys->layer = kDevelopmentMenuKeyLayer;
    parts.devMenu = menu;

    OruUnified::OruUnifiedCreator* creator = parts.publisher;
    menu->AddButton("TryADS", [creator] { creator->TryADS(); });
    menu->AddButton("TryShowBanner", [creator] { creator->TryShowBanner(); });
    menu->AddButton("TryHideBanner", [creator] { creator->TryHideBanner(); });
    menu->AddButton("TestNotification", [creator] { creator->TestNotification(); });
}
