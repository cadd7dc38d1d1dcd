#include "PromoBuilder.h"

#include <limits>

#include "SceneParts.h"
#include "platform/base/Random.h"
#include "cycle/RotatingBar.h"
#include "economy/DataManager.h"
#include "platform/device/PublisherSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"
#include "platform/video/VideoPlayer.h"
#include "publisher/CrossPromoBanner.h"
#include "publisher/CrossPromoPanel.h"
#include "publisher/PromoLists.h"

namespace {

namespace ui = Engine::UI;
using Engine::Color;
using Palette = WidgetKit::Palette;
using ui::Anchors;
using ui::TextEffect;

constexpr Color kCard{0.02f, 0.1f, 0.2f, 0.62f};
constexpr Color kMediaBack{0.0f, 0.05f, 0.12f, 0.8f};
constexpr Color kMediaMark{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Color kBannerBack{0.02f, 0.1f, 0.2f, 0.55f};

}  // namespace

PromoBuilder::PromoBuilder(Engine::Scene& scene, SceneParts& parts) : scene_(scene), parts_(parts), kit_(scene) {}

// The panel in the promo slot of the idle screen, which hides it during a cast.
void PromoBuilder::BuildPanel() {
    // One draw while the scene is built, in its fixed order, so a replay of the same seed picks the same.
    PromoLists::SeedPicks(static_cast<uint64_t>(Engine::Random::Range(0, std::numeric_limits<int>::max())));
    // Under the idle screen, so that the dialogs opened from it cover the panel.
    OruUnified::CrossPromoPanel* panel = BuildPanel(*parts_.idleScreen->GetComponent<ui::Rect>(), parts_.data);
    parts_.bar->panelPromo = &panel->gameObject();
    parts_.promoPanel = panel;
}

// A card across the water between the boat and the cast hint: the picture or the video on the
// left, a small ad mark on it, the title, the game's name and the play button on the right.
OruUnified::CrossPromoPanel* PromoBuilder::BuildPanel(Engine::Component& parent, IPromoCover* cover) {
    ui::Rect* slot = ui::CreateElement(scene_, "Panel Promo", parent, Anchors::Center(), {0, -90}, {960, 330});
    auto* panel = slot->gameObject().AddComponent<OruUnified::CrossPromoPanel>();

    // Only the play button takes a tap: a tap anywhere else on the card casts, as on the water.
    ui::Image* card = kit_.Picture(*slot, {.name = "Content", .anchors = Anchors::Stretch(), .size = {0, 0},
                                           .color = kCard});
    ui::Rect& body = *card->GetComponent<ui::Rect>();
    // What shows where an entry has no media (or its media did not load): a backdrop with a mark.
    ui::Image* back = kit_.Picture(body, {.name = "Media Back", .anchors = Anchors::Left(), .at = {255, 0},
                                          .size = {470, 240}, .color = kMediaBack});
    kit_.Picture(*back->GetComponent<ui::Rect>(), {.name = "Mark", .size = {120, 120}, .sprite = "icon_star.svg",
                                                   .color = kMediaMark});
    ui::Image* picture = kit_.Picture(body, {.name = "Picture", .anchors = Anchors::Left(), .at = {255, 0},
                                             .size = {460, 230}});
    auto* video = ui::Create<ui::RawImage>(scene_, "Video", body, Anchors::Left(), {255, 0}, {460, 230});
    auto* player = scene_.CreateObject("Video Player", &card->transform())->AddComponent<Engine::VideoPlayer>();
    ui::Text* ad = kit_.Label(body, {.name = "Ad", .anchors = Anchors::TopLeft(), .at = {70, -40}, .size = {100, 44},
                                     .fontSize = 30, .color = Palette::kGold, .key = "AD", .effect = TextEffect::Outline,
                                     .effectColor = Palette::kMoneyOutline});
    ui::Text* title = kit_.Label(body, {.name = "Title", .anchors = Anchors::Right(), .at = {-235, 110}, .size = {440, 56},
                                        .fontSize = 36, .color = Palette::kGold, .effect = TextEffect::Shadow,
                                        .effectColor = Palette::kLabelShadow});
    ui::Text* name = kit_.Label(body, {.name = "Game Name", .anchors = Anchors::Right(), .at = {-235, 35}, .size = {460, 80},
                                       .fontSize = 50, .effect = TextEffect::Outline,
                                       .effectColor = Palette::kWaterOutline});
    const WidgetKit::Pressable play = kit_.Button(body, {.name = "Play", .anchors = Anchors::Right(), .at = {-235, -85},
                                                         .size = {300, 110}, .sprite = "button_green.svg"});
    kit_.Label(*play.rect, {.name = "Label", .anchors = Anchors::Stretch(), .size = {0, 0}, .fontSize = 52, .key = "PLAY",
                            .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow});

    panel->contentPanel = &card->gameObject();
    panel->titleText = title;
    panel->adText = ad;
    panel->gameNameText = name;
    panel->pictureContent = picture;
    panel->videoPlayer = player;
    panel->videoContent = video;
    panel->buttonPlay = play.button;
    panel->cover = cover;
    picture->gameObject().SetActive(false);
    video->gameObject().SetActive(false);
    card->gameObject().SetActive(false);
    return panel;
}

// A strip in the sky right of the angler's rod, under the casting bar: a backdrop, a loading mark
// and the banner picture, which is the button.
OruUnified::CrossPromoBanner* PromoBuilder::BuildBanner(ui::Canvas& canvas) {
    Engine::Scene& scene = canvas.scene();
    const WidgetKit kit_(scene);
    ui::Rect* root = ui::CreateElement(scene, "Cross Promo Banner", canvas, Anchors::TopRight(), {-280, -540}, {540, 150});
    auto* banner = root->gameObject().AddComponent<OruUnified::CrossPromoBanner>();
    ui::Image* back = kit_.Picture(*root, {.name = "Back", .anchors = Anchors::Stretch(), .size = {0, 0},
                                           .color = kBannerBack, .raycastTarget = true});
    ui::Text* loading = kit_.Label(*root, {.name = "Loading", .anchors = Anchors::Center(), .size = {300, 80},
                                           .fontSize = 64, .effect = TextEffect::Shadow});
    loading->SetText("...");
    const WidgetKit::Pressable image = kit_.Button(*root, {.name = "Banner", .anchors = Anchors::Center(),
                                                           .size = {520, 130}, .sprite = "panel.svg"});
    auto* picture = image.button->GetComponent<ui::Image>();
    image.button->onClick().AddListener([banner] { banner->BtnBanner(); });

    banner->showOnStart = true;
    banner->onceShow = true;
    banner->removeThisApp = true;
    banner->bannerServerURL = Engine::PublisherSettings::Current().BannerListUrlFormat();
    banner->uiBannerImg = picture;
    banner->backImage = back;
    banner->loadingAnimation = &loading->gameObject();
    back->gameObject().SetActive(false);
    loading->gameObject().SetActive(false);
    image.button->gameObject().SetActive(false);
    canvas.SetEnabled(false);
    return banner;
}
