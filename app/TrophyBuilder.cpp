/*
 * Fills the trophy dialog with a scrolling grid, puts a badge on the button that opens it, and
 * makes the TrophyController that runs the book. Pages are not made here: BuildCell is registered
 * as a template, and the controller is handed the template's name with the grid's content object
 * to put pages in. The dialog's panel, the upgrade panel with its trophy button, and the wallet
 * must already be in the parts. Build ends by storing the controller in the panel and in the
 * parts.
 */
#include "TrophyBuilder.h"

#include "SceneParts.h"
#include "WidgetKit.h"
#include "economy/ButtonScript.h"
#include "economy/CellFish.h"
#include "economy/TrophyController.h"
#include "economy/Wallet.h"
#include "effects/MultiColor.h"
#include "effects/PulseAnimation.h"
#include "effects/ShowWithHideText.h"
#include "fish/FishContent.h"
#include "fish/TrophyConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/ui/UI.h"

namespace {

using Engine::GameObject;
using Engine::Sprite;
using Engine::Vec2;
namespace ui = Engine::UI;
using Palette = WidgetKit::Palette;
using ui::Anchors;
using ui::TextEffect;

// A page, as the grid lays them out three to a row.
constexpr Vec2 kCellSize{220.0f, 260.0f};
constexpr Vec2 kCellSpacing{22.0f, 24.0f};
// Where the fish shows on a page: the sea window of the card.
constexpr Vec2 kPictureAt{0.0f, -84.0f};
constexpr Vec2 kPictureSize{166.0f, 112.0f};
// The book's canvas: over the payout's (10), under the ads' (500).
constexpr int kBookLayer = 20;

// With stretched anchors the size is what is added to the parent's, so zero covers the parent
// exactly.
ui::Image* Fill(const WidgetKit& kit, ui::Rect& parent, const char* name, const char* sprite) {
    return kit.Picture(parent, {.name = name, .anchors = Anchors::Stretch(), .size = {0, 0}, .sprite = sprite});
}

// Used for the fish and for its silhouette, so both lie in the same place on the page. No sprite
// is set here. The aspect is kept so that long and tall fish fit inside the 166 by 112 frame
// without being distorted.
ui::Image* FishPicture(const WidgetKit& kit, ui::Rect& parent, const char* name) {
    ui::Image* image = kit.Picture(parent, {.name = name, .anchors = Anchors::Top(), .at = kPictureAt, .size = kPictureSize});
    image->SetPreserveAspect(true);
    return image;
}

// The claim's burst: gold stars flying out of the fish, and coloured confetti with them.
GameObject* BuildBurst(Engine::Scene& scene, ui::Rect& cell) {
    // With no steady emission and no looping, the 16 stars come as a single burst, well under the
    // limit of 40 particles.
    auto* stars = ui::Create<ui::Particles>(scene, "Burst", cell, Anchors::Top(), kPictureAt, {40, 40});
    stars->sprite = Sprite("sprites/ui/icon_star.svg");
    stars->emissionRate = 0.0f;
    stars->burstCount = 16;
    stars->looping = false;
    stars->duration = 0.1f;
    stars->lifetime = 0.9f;
    // The speed upwards is soon overcome by the pull downwards. Without the spread, a star rises
    // about 48 units in 0.37 seconds and ends its 0.9 seconds about 50 units below its start (260
    // * 0.9 - 350 * 0.81).
    stars->startVelocity = {0.0f, 260.0f};
    stars->velocitySpread = {420.0f, 320.0f};
    stars->acceleration = {0.0f, -700.0f};
    stars->startSize = 58.0f;
    stars->endSize = 22.0f;
    stars->emitBox = {40.0f, 40.0f};
    stars->maxParticles = 40;
    // The confetti is a child of the stars, so the one object returned below stands for both. It
    // falls a little slower and lives longer, 1.3 seconds against 0.9.
    auto* confetti = ui::Create<ui::Particles>(scene, "Confetti", *stars->GetComponent<ui::Rect>(), Anchors::Center(), {},
                                               {40, 40});
    confetti->sprite = Sprite("sprites/ui/confetti.svg");
    confetti->emissionRate = 0.0f;
    confetti->burstCount = 36;
    confetti->looping = false;
    confetti->duration = 0.1f;
    confetti->lifetime = 1.3f;
    confetti->startVelocity = {0.0f, 320.0f};
    confetti->velocitySpread = {520.0f, 300.0f};
    confetti->acceleration = {0.0f, -650.0f};
    confetti->startSize = 30.0f;
    confetti->endSize = 22.0f;
    confetti->keepHue = true;
    confetti->emitBox = {60.0f, 30.0f};
    confetti->maxParticles = 60;
    confetti->gameObject().AddComponent<MultiColor>();
    return &stars->gameObject();
}

// A page of the book: the card and the fish, then the three looks over them, the bonus text and
// the burst over everything. It shows the never-caught look until the book says otherwise.
void BuildCell(GameObject& root) {
    // A template gets only its root, so the scene is reached through it and everything the page
    // needs later is stored in its CellFish.
    Engine::Scene& scene = root.scene();
    const WidgetKit kit(scene);
    auto* rect = root.AddComponent<ui::Rect>();
    rect->SetSizeDelta(kCellSize);
    auto* cell = root.AddComponent<CellFish>();
    Fill(kit, *rect, "Card", "trophy_cell.svg");
    cell->imgFish = FishPicture(kit, *rect, "Fish");

    // This look is left active while the other two are switched off below, so a new page shows
    // just one. It brings a card of its own, which covers the common card and fish.
    ui::Rect* never = ui::CreateElement(scene, "Never Caught", *rect, Anchors::Stretch(), {}, {0, 0});
    Fill(kit, *never, "Card", "trophy_cell_locked.svg");
    cell->imgFishNone = FishPicture(kit, *never, "Silhouette");
    cell->nonCatch = &never->gameObject();

    // This look has no card, so the common card and the fish show through around the ribbon and
    // the button.
    ui::Rect* fresh = ui::CreateElement(scene, "New", *rect, Anchors::Stretch(), {}, {0, 0});
    ui::Text* ribbon = kit.Label(*fresh, {.name = "New Fish", .anchors = Anchors::Top(), .at = {0, -26}, .size = {200, 44},
                                          .fontSize = 32, .color = Palette::kGold, .key = "NEW_FISH",
                                          .effect = TextEffect::Outline, .effectColor = Palette::kGoldOutline});
    // The second argument is the smallest size allowed: a long translation may shrink from 32 down
    // to 20 to stay within the ribbon.
    ribbon->SetBestFit(true, 20.0f);
    const WidgetKit::Pressable claim = kit.Button(*fresh, {.name = "Claim", .anchors = Anchors::Bottom(), .at = {0, 46},
                                                           .size = {190, 76}, .sprite = "button_green.svg"});
    kit.Picture(*claim.rect, {.name = "Coin", .anchors = Anchors::Left(), .at = {34, 2}, .size = {46, 46},
                              .sprite = "icon_coin.svg"});
    // The label is 60 narrower than the 190 wide button, so 130, and moved 22 to the right, which
    // leaves the left end to the coin.
    ui::Text* claimLabel = kit.Label(*claim.rect, {.name = "Label", .anchors = Anchors::Stretch(), .at = {22, 2},
                                                   .size = {-60, -10}, .fontSize = 34, .key = "BONUS",
                                                   .effect = TextEffect::Outline, .effectColor = Palette::kLabelShadow});
    claimLabel->SetBestFit(true, 18.0f);
    cell->btnNewCatch = claim.button;
    // The button lies under the cell's own object, so the captured pointer leads to the page that
    // was tapped.
    claim.button->onClick().AddListener([cell] { cell->NewCatchClick(); });
    cell->newCatch = &fresh->gameObject();
    fresh->gameObject().SetActive(false);

    ui::Rect* caught = ui::CreateElement(scene, "Collected", *rect, Anchors::Stretch(), {}, {0, 0});
    // No key is given, as the text is a fish's name that differs from page to page and is set
    // through txtFish.
    cell->txtFish = kit.Label(*caught, {.name = "Name", .anchors = Anchors::Bottom(), .at = {0, 50}, .size = {196, 56},
                                        .fontSize = 34, .color = Palette::kInk});
    cell->txtFish->SetBestFit(true, 18.0f);
    cell->oldCatch = &caught->gameObject();
    caught->gameObject().SetActive(false);

    // The bonus and the burst hang from the page itself and not from the "New" look, so switching
    // that look off does not hide them. Made last, they are drawn over all three.
    ui::Text* bonus = kit.Label(*rect, {.name = "Bonus", .anchors = Anchors::Top(), .at = {0, -96}, .size = {220, 90},
                                        .fontSize = 64, .color = Palette::kGold, .effect = TextEffect::Outline,
                                        .effectColor = Palette::kGoldOutline});
    bonus->gameObject().AddComponent<ShowWithHideText>();
    bonus->gameObject().SetActive(false);
    cell->bonusForOpenText = bonus;
    cell->explFirst = BuildBurst(scene, *rect);
}

}  // namespace

TrophyBuilder::TrophyBuilder(Engine::Scene& scene, SceneParts& parts) : scene_(scene), parts_(parts) {}

void TrophyBuilder::Build(const FishContent& fish) {
    // Registered under the same name the controller receives as cellPrefab below; the two must
    // stay equal or no page can be found.
    Engine::Templates::Register(kCellTemplate, BuildCell);
    const WidgetKit kit(scene_);
    ui::Rect& body = *parts_.trophyBook;

    // The list fills the panel under its title; its bar runs down the right-hand side.
    ui::ScrollView* list = ui::CreateScrollView(scene_, "Pages", body, Anchors::Top(), {-22, -585}, {736, 790});
    ui::Rect* content = list->content();
    // The grid arranges the children of the scroll view's content, which is why the controller is
    // given this object, and not the list, as the parent for pages.
    auto* grid = content->gameObject().AddComponent<ui::GridLayout>();
    grid->cellSize = kCellSize;
    grid->spacing = kCellSpacing;
    grid->columns = 3;
    grid->padding = 18.0f;
    // The bar shares the list's vertical place and height, so both must be changed together.
    // Measured from the panel's middle, the list reaches from -390 to 346 and the bar from 360 to
    // 390, which leaves a gap of 14.
    ui::Scrollbar* bar = ui::CreateScrollbar(scene_, "Scrollbar", body, *list, Anchors::Top(), {375, -585}, {30, 790});
    bar->GetComponent<ui::Image>()->SetSprite(Sprite("sprites/ui/scroll_track.svg"));
    bar->handle->GetComponent<ui::Image>()->SetSprite(Sprite("sprites/ui/scroll_thumb.svg"));

    // The book can be opened while the hook is down, and stays open as the catch is paid: it lies
    // over the payout's pop-ups and panel, and takes the taps before them.
    auto* layer = parts_.panel->trophyPanel->AddComponent<ui::Canvas>();
    layer->SetSortingOrder(kBookLayer);

    // The badge sits on the trophy button's corner and breathes while there is something to claim.
    ButtonScript& panel = *parts_.panel;
    ui::Rect& button = *panel.btnOpenTrophy->GetComponent<ui::Rect>();
    ui::Image* badge = kit.Picture(button, {.name = "Badge", .anchors = Anchors::TopRight(), .at = {-6, -6},
                                            .size = {70, 70}, .sprite = "badge.svg"});
    badge->gameObject().AddComponent<PulseAnimation>();
    ui::Text* count = kit.Label(*badge->GetComponent<ui::Rect>(), {.name = "Count", .anchors = Anchors::Stretch(),
                                                                    .at = {0, 3}, .size = {-8, -8}, .fontSize = 40});
    // The label is 8 smaller than the 70 wide badge each way, and a longer number shrinks from 40
    // down to 20 to fit those 62 units.
    count->SetBestFit(true, 20.0f);
    badge->gameObject().SetActive(false);

    // The controller has an object of its own, so it does not sleep with the dialog while that is
    // closed.
    auto* book = scene_.CreateObject("Trophy Book")->AddComponent<TrophyController>();
    // The kinds come from the fish content passed in, which BuildMainScene also uses to build the
    // fish in the water.
    book->trophyConfig = TrophyConfig::FromKinds(fish);
    book->content = &content->gameObject();
    book->cellPrefab = kCellTemplate;
    // Only the label is handed over; the badge switched off above is its parent object.
    book->countNewFish = count;
    book->wallet = parts_.wallet;
    book->clipCollect = Engine::AudioClip::Load("sounds/coin.wav");
    book->scrollView = list;
    panel.trophyBook = book;
    parts_.trophies = book;
}
