#include "SceneBuilder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "InterfaceText.h"
#include "PayoutScene.h"
#include "cycle/CharacterScript.h"
#include "cycle/DragScript.h"
#include "cycle/FollowScript.h"
#include "cycle/KeyTap.h"
#include "cycle/MoveScript.h"
#include "cycle/ResizeCamera.h"
#include "cycle/RotatingBar.h"
#include "cycle/ScrollScript.h"
#include "cycle/Skies.h"
#include "ads/OruAdsManager.h"
#include "economy/ButtonScript.h"
#include "economy/DataLoader.h"
#include "economy/DataManager.h"
#include "economy/SaveData.h"
#include "economy/MainConfig.h"
#include "fish/BaitScript.h"
#include "fish/FishCleaner.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/drawing/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/drawing/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/base/Log.h"
#include "platform/drawing/ParticleSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"
#include "publisher/UILocalization.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Scene;
using Engine::Sprite;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;
namespace ui = Engine::UI;

// The camera starts with the surface a little under half way down, leaving sky for the angler and
// the casting bar; it then keeps the hook at that height.
constexpr float kCameraHeight = -0.6f;
constexpr float kSceneryWidth = 40.0f;
constexpr float kSurfaceTileWidth = 5.0f;
constexpr Color kAbyss = Color::FromRgba8(4, 15, 36);

// The rig is drawn at 0.3 of its local units: the bubble trail sits 8 local units (2.4 m) from the
// hook, and the bait's joint anchors are in the same units.
constexpr float kRigScale = 0.3f;
// Where the fishing line leaves the rod, in the world; the line hangs straight down from it to the
// hook at rest (its end is drawn 0.08 m left of the hook).
constexpr Vec3 kRodTip{-0.08f, 1.9f, 1.0f};
// Starting rise speed: a 30 m line comes up in about ten seconds.
constexpr float kRiseSpeed = 1.5f;
// Bait movement per second of frame time per pixel the finger moves.
constexpr float kSteeringGain = 0.6f;

enum Order : int {
    kOrderSky = -100,
    kOrderSun = -95,
    kOrderClouds = -90,
    kOrderShore = -85,
    kOrderWater = -80,
    kOrderLightRays = -75,
    kOrderBoat = -72,
    kOrderSurface = -70,
    kOrderFish = 0,
    kOrderShine = 1,
    kOrderBubbles = 5,
    kOrderLine = 10,
    kOrderHook = 11,
    kOrderBait = 12,
    kOrderLabels = 20,
    kOrderPrice = 21,
    kOrderBar = 30,
    kOrderNeedle = 31,
};

struct SceneryPiece {
    const char* name;
    const char* file;  // under sprites/scenery/
    Vec2 size;         // metres
    Vec2 pivot;
    Vec3 position;
    int order;
    Color color = Color::White();
};

constexpr Vec2 kBottomCentre{0.5f, 0.0f};
constexpr Vec2 kTopCentre{0.5f, 1.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};

// The deep water comes in stacked bands, each darker, so that the dive keeps getting darker without
// one enormous texture.
const SceneryPiece kScenery[] = {
    {"Sun", "sun.svg", {1.5f, 1.5f}, kCentre, {1.8f, 3.2f}, kOrderSun},
    {"Shore", "shore.svg", {7.0f, 1.4f}, kBottomCentre, {-2.6f, -0.05f}, kOrderShore},
    {"Island", "island.svg", {2.4f, 0.6f}, kBottomCentre, {2.7f, -0.05f}, kOrderShore},
    {"Water 0-40", "water_shallow.svg", {kSceneryWidth, 40.0f}, kTopCentre, {0.0f, 0.0f}, kOrderWater},
    {"Water 40-120", "water_deep.svg", {kSceneryWidth, 80.0f}, kTopCentre, {0.0f, -40.0f}, kOrderWater},
    {"Water 120-300", "water_abyss.svg", {kSceneryWidth, 180.0f}, kTopCentre, {0.0f, -120.0f}, kOrderWater},
    {"Light Rays", "light_rays.svg", {6.0f, 10.0f}, kTopCentre, {0.3f, 0.0f}, kOrderLightRays},
};

// The times of day the sky cycles through, as tints of the one sky picture.
const Color kSkyTints[] = {Color::White(), Color{1.0f, 0.78f, 0.62f, 1.0f}, Color{0.42f, 0.46f, 0.75f, 1.0f}};

struct Cloud {
    const char* file;
    Vec2 size;
    Vec3 position;
    float alpha;
};
const Cloud kClouds[] = {
    {"cloud_large.svg", {2.2f, 0.88f}, {-1.7f, 3.7f}, 0.95f},
    {"cloud_small.svg", {0.9f, 0.36f}, {-0.2f, 1.3f}, 0.6f},
    {"cloud_small.svg", {1.4f, 0.56f}, {2.2f, 2.5f}, 0.85f},
    {"cloud_large.svg", {1.8f, 0.72f}, {5.5f, 3.0f}, 0.9f},
};

// The angler's frames; every frame shares one canvas, so they swap in place.
constexpr Vec2 kAnglerSize{3.2f, 3.2f};
constexpr Vec2 kAnglerPivot{0.5f, 0.09375f};
constexpr Vec3 kAnglerPosition{-1.2f, 0.0f, 0.0f};

Sprite AnglerFrame(const std::string& name) { return Sprite("sprites/angler/" + name + ".svg", kAnglerSize, kAnglerPivot); }

Engine::SpriteRenderer* AddSprite(Scene& scene, Transform* parent, const char* name, const Sprite& sprite,
                                  Vec3 position, int order, Color color = Color::White()) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    renderer->SetColor(color);
    return renderer;
}

Engine::AudioSource* AddSound(GameObject& object, const char* file, bool loop, bool playOnAwake, float volume) {
    auto* source = object.AddComponent<Engine::AudioSource>();
    source->clip = Engine::AudioClip::Load(std::string("sounds/") + file);
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    source->volume = volume;
    return source;
}

struct Built {
    GameObject* camera = nullptr;
    Skies* skies = nullptr;
    GameObject* character = nullptr;
    GameObject* hook = nullptr;
    MoveScript* move = nullptr;
    DragScript* drag = nullptr;
    GameObject* bait = nullptr;
    BaitScript* baitScript = nullptr;
    GameObject* line = nullptr;
    RotatingBar* bar = nullptr;
};

void BuildCamera(Scene& scene, Built& built) {
    GameObject* object = scene.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0.0f, kCameraHeight, -10.0f});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(ResizeCamera::OrthographicSizeFor(0.5625f));
    camera->SetBackgroundColor(kAbyss);
    object->AddComponent<ResizeCamera>();
    built.camera = object;
}

void BuildScenery(Scene& scene, Built& built) {
    Transform& root = scene.CreateObject("Scenery")->transform();

    auto* skies = scene.CreateObject("Skies", &root)->AddComponent<Skies>();
    int index = 0;
    for (Color tint : kSkyTints) {
        const Sprite sky("sprites/scenery/sky.svg", {kSceneryWidth, 12.0f}, kBottomCentre);
        auto* renderer = AddSprite(scene, &skies->transform(), "Sky", sky, {0.0f, 0.0f, 0.0f}, kOrderSky, tint);
        renderer->gameObject().SetActive(index++ == 0);
        skies->skies.push_back(&renderer->gameObject());
    }
    built.skies = skies;

    for (const SceneryPiece& piece : kScenery) {
        const Sprite sprite(std::string("sprites/scenery/") + piece.file, piece.size, piece.pivot);
        AddSprite(scene, &root, piece.name, sprite, piece.position, piece.order, piece.color);
    }

    auto* clouds = scene.CreateObject("Clouds", &root)->AddComponent<ScrollScript>();
    clouds->type = "cloud";
    clouds->speed = {0.12f, 0.0f};
    clouds->maxPos = -4.5f;
    for (const Cloud& cloud : kClouds) {
        const Sprite sprite(std::string("sprites/scenery/") + cloud.file, cloud.size, kCentre);
        AddSprite(scene, &clouds->transform(), "Cloud", sprite, cloud.position, kOrderClouds, {1, 1, 1, cloud.alpha});
    }

    // The surface band is a row of foam tiles drifting slowly to the left.
    auto* foam = scene.CreateObject("Surface", &root)->AddComponent<ScrollScript>();
    foam->speed = {0.25f, 0.0f};
    foam->maxPos = -kSceneryWidth * 0.5f - kSurfaceTileWidth * 0.5f;
    const Sprite surface("sprites/scenery/water_surface.svg", {kSurfaceTileWidth, 0.4f}, {0.5f, 0.75f});
    const int tiles = static_cast<int>(kSceneryWidth / kSurfaceTileWidth) + 1;
    for (int i = 0; i < tiles; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * kSurfaceTileWidth - kSceneryWidth * 0.5f;
        AddSprite(scene, &foam->transform(), "Foam", surface, {x, 0.0f, 0.0f}, kOrderSurface);
    }
}

void BuildAngler(Scene& scene, Built& built) {
    GameObject* object = scene.CreateObject("Character");
    object->transform().SetPosition(kAnglerPosition);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSortingOrder(kOrderBoat);
    renderer->SetSprite(AnglerFrame("angler_idle_1"));
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->AddClip({"CharacterIdle", 2.4f, {AnglerFrame("angler_idle_1"), AnglerFrame("angler_idle_2")}, true, ""});
    animator->AddClip({"CharacterThrowing",
                       0.8f,
                       {AnglerFrame("angler_throw_1"), AnglerFrame("angler_throw_2"), AnglerFrame("angler_throw_3"),
                        AnglerFrame("angler_throw_4")},
                       false,
                       "CharacterIdle"});
    animator->AddClip({"CharacterCaught",
                       1.2f,
                       {AnglerFrame("angler_caught_1"), AnglerFrame("angler_caught_2"), AnglerFrame("angler_caught_3")},
                       false,
                       "CharacterIdle"});
    animator->Play("CharacterIdle");
    built.character = object;
}

void BuildRig(Scene& scene, Built& built) {
    GameObject* hook = scene.CreateObject("Hook");
    hook->SetTag("Hook");
    hook->transform().SetPosition({0.0f, 0.0f, -0.2130866f});
    hook->transform().SetLocalScale({kRigScale, kRigScale, 1.0f});

    // The bait is the hook's first child: the cycle finds it there.
    GameObject* bait = scene.CreateObject("Bait", &hook->transform());
    bait->SetTag("Bait");
    bait->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    // The bait is what the player sees at the end of the line: the hook, its eye where the line
    // ends (0.08 m left of and 0.1 m above the bait's point), and the worm on its bend.
    const Vec3 eye{-0.08f / kRigScale, 0.1f / kRigScale, 0.0f};
    auto* hookSprite = AddSprite(scene, &bait->transform(), "Hook Sprite",
                                 Sprite("sprites/rig/hook.svg", {0.125f / kRigScale, 0.25f / kRigScale}, {0.5f, 0.914f}),
                                 {}, kOrderHook);
    hookSprite->transform().SetLocalPosition(eye);
    auto* worm = AddSprite(scene, &bait->transform(), "Worm",
                           Sprite("sprites/rig/bait.svg", {0.25f / kRigScale, 0.35f / kRigScale}, {0.5f, 0.946f}), {},
                           kOrderBait);
    worm->transform().SetLocalPosition(eye + Vec3{-0.025f / kRigScale, -0.18f / kRigScale, 0.0f});
    auto* body = bait->AddComponent<Engine::Rigidbody2D>();
    body->bodyType = Engine::BodyType::Kinematic;
    auto* trigger = bait->AddComponent<Engine::CircleCollider2D>();
    trigger->isTrigger = true;
    trigger->radius = 0.25f / kRigScale;
    trigger->offset = {-0.105f / kRigScale, -0.255f / kRigScale};
    built.baitScript = bait->AddComponent<BaitScript>();
    built.bait = bait;

    GameObject* depthLabel = scene.CreateObject("Depth", &bait->transform());
    depthLabel->transform().SetLocalPosition({1.2f, -0.6f, 0.0f});
    auto* depthText = depthLabel->AddComponent<Engine::TextLabel>();
    depthText->SetCharacterSize(0.32f / kRigScale);
    depthText->SetAlignment(Engine::TextAlign::Left);
    depthText->SetBold(true);
    depthText->SetColor({1, 1, 1, 0});
    depthText->SetEffect(Engine::TextEffect::Outline, {0.02f, 0.12f, 0.25f, 0.8f});
    depthText->SetSortingOrder(kOrderLabels);

    GameObject* line = scene.CreateObject("Line", &hook->transform());
    line->transform().SetLocalPosition({0.0f, 0.0f, 0.2130866f});
    auto* lineRenderer = line->AddComponent<Engine::LineRenderer>();
    lineRenderer->SetPosition(0, kRodTip);
    lineRenderer->SetPosition(1, {kRodTip.x, 0.1f, 1.0f});
    lineRenderer->width = 0.014f;
    lineRenderer->SetSortingOrder(kOrderLine);
    built.line = line;


    GameObject* bubbles = scene.CreateObject("Bubbles", &hook->transform());
    bubbles->transform().SetLocalPosition({0.0f, 8.0f, -5.0f});
    auto* trail = bubbles->AddComponent<Engine::ParticleSystem>();
    trail->sprite = Sprite("sprites/rig/bubble.svg");
    trail->emissionRate = 7.0f;
    trail->lifetime = 2.2f;
    trail->startVelocity = {0.0f, 0.7f};
    trail->velocitySpread = {0.15f, 0.2f};
    trail->startSize = 0.13f;
    trail->endSize = 0.05f;
    trail->startColor = {1, 1, 1, 0.8f};
    trail->emitBox = {0.5f, 0.3f};
    trail->ceilingY = -0.05f;
    trail->SetSortingOrder(kOrderBubbles);

    auto* move = hook->AddComponent<MoveScript>();
    move->caughtspeed = kRiseSpeed;
    move->bait = bait;
    move->baitDepthText = depthText;
    move->line = line;
    move->character = built.character;
    move->bubbles = &bubbles->transform();
    built.move = move;

    auto* drag = hook->AddComponent<DragScript>();
    drag->bait = bait;
    drag->line = line;
    drag->speed = kSteeringGain;
    built.drag = drag;
    built.hook = hook;

    built.baitScript->moveScp = move;
}

void BuildCastingBar(Scene& scene, Built& built) {
    GameObject* gauge = scene.CreateObject("Casting Bar");
    gauge->transform().SetPosition({0.0f, 2.15f, 0.0f});
    AddSprite(scene, &gauge->transform(), "Arc", Sprite("sprites/bar/bar_arc.svg", {2.4f, 1.28f}, {0.5f, 0.0f}),
              {0.0f, 2.15f, 0.0f}, kOrderBar);
    GameObject* needle = scene.CreateObject("Needle", &gauge->transform());
    needle->transform().SetPosition({0.0f, 2.15f, 0.0f});
    auto* needleSprite = needle->AddComponent<Engine::SpriteRenderer>();
    needleSprite->SetSprite(Sprite("sprites/bar/bar_needle.svg", {0.24f, 1.2f}, {0.5f, 0.0667f}));
    needleSprite->SetSortingOrder(kOrderNeedle);

    auto* bar = needle->AddComponent<RotatingBar>();
    bar->source = AddSound(*gauge, "river.wav", true, true, 0.55f);
    bar->sourceUnder = AddSound(*gauge, "underwater.wav", true, false, 0.6f);
    bar->sourceLine = AddSound(*gauge, "reel_line.wav", true, false, 0.5f);
    bar->sourceSplash = AddSound(*gauge, "splash.wav", false, false, 0.9f);
    bar->sky = built.skies;
    built.bar = bar;
}

void BuildInterface(Scene& scene, Built& built) {
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Canvas");
    const Color white = Color::White();

    // The idle screen: the whole screen is the casting control, with a hint at the bottom.
    ui::Rect* idle = ui::CreateElement(scene, "UI", *canvas, ui::Anchors::Stretch(), {0, 0}, {0, 0});
    ui::Button* tap = ui::CreateButton(scene, "Tap To Cast", *idle, ui::Anchors::Stretch(), {0, 0}, {0, 0}, {}, {},
                                       Color{1, 1, 1, 0});
    tap->gameObject().AddComponent<KeyTap>();
    RotatingBar* bar = built.bar;
    tap->onClick().AddListener([bar] { bar->onStopRotating(); });
    auto* hint = ui::Create<ui::Text>(scene, "Hint", *idle, ui::Anchors::Bottom(), {40, 640}, {760, 110});
    hint->SetFontSize(58);
    hint->SetBold(true);
    hint->SetColor(white);
    hint->SetEffect(ui::TextEffect::Shadow);
    hint->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key("TAP_TO_CAST");
    auto* hand = ui::Create<ui::Image>(scene, "Hand", *idle, ui::Anchors::Bottom(), {-330, 630}, {130, 150});
    hand->SetSprite(Sprite("sprites/ui/tap_hand.svg"));
    hand->SetRaycastTarget(false);

    auto* money = ui::Create<ui::Text>(scene, "Money", *canvas, ui::Anchors::Top(), {0, -95}, {800, 120});
    money->SetFontSize(76);
    money->SetBold(true);
    money->SetColor(Color::FromRgba8(255, 226, 92));
    money->SetEffect(ui::TextEffect::Outline, {0.15f, 0.1f, 0.0f, 0.8f});
    money->SetText("$ 0");

    // The catch counter fades in while the hook sinks.
    ui::Rect* counter = ui::CreateElement(scene, "CatchedBar", *canvas, ui::Anchors::Top(), {0, -240}, {380, 120});
    auto* fishIcon = ui::Create<ui::Image>(scene, "Fish", *counter, ui::Anchors::Left(), {70, 0}, {130, 100});
    fishIcon->SetSprite(Sprite("sprites/ui/icon_fish.svg"));
    fishIcon->SetColor({1, 1, 1, 0});
    auto* count = ui::Create<ui::Text>(scene, "Count", *counter, ui::Anchors::Right(), {-110, 0}, {220, 110});
    count->SetFontSize(70);
    count->SetBold(true);
    count->SetColor({1, 1, 1, 0});
    count->SetEffect(ui::TextEffect::Outline, {0.02f, 0.12f, 0.25f, 0.8f});

    auto* result = ui::Create<ui::Text>(scene, "Result", *canvas, ui::Anchors::Center(), {0, 380}, {1000, 150});
    result->SetFontSize(96);
    result->SetBold(true);
    result->SetColor(Color::FromRgba8(255, 241, 118));
    result->SetEffect(ui::TextEffect::Outline, {0.35f, 0.15f, 0.0f, 0.9f});
    result->gameObject().SetActive(false);

    bar->textBar = &result->gameObject();
    bar->ui = &idle->gameObject();
    bar->money = &money->gameObject();
    built.move->CatchedBar = &counter->gameObject();
    built.move->money = money;
    built.move->ui = &idle->gameObject();
}

void Wire(Scene& scene, Built& built) {
    built.move->rotatingBar = built.bar;
    built.baitScript->rotatingBar = built.bar;
    auto* follow = built.camera->AddComponent<FollowScript>();
    follow->hook = built.hook;
    auto* angler = built.character->AddComponent<CharacterScript>();
    angler->ui = built.bar->ui;
    scene.CreateObject("DataManager")->AddComponent<DataManager>();
}

// Fish meet the bait and nothing else: the broadphase never pairs two fish.
constexpr uint16_t kFishCategory = 0x0002;
constexpr uint16_t kFishMask = 0xFFFF & ~kFishCategory;
// The joints the bait carries from the start. With the joints the bait adds as its capacity grows,
// every capacity the upgrades reach, in one session or across restarts, finds a joint per slot.
constexpr int kBaitJoints = 10;

void BuildFishTemplate(GameObject& root, const FishKind& kind, const FishTemplate& variant) {
    constexpr float scale = FishScript::kScale;
    // Built at the size it swims at, so that its collider is made at that size.
    root.transform().SetLocalScale({scale, scale, 0.0f});
    const Vec2 local = kind.size / scale;
    auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(Sprite(kind.sprite, local));
    // The art faces right; fish face left at a positive x scale and turn right by mirroring it.
    renderer->SetFlipX(true);
    renderer->SetSortingOrder(kOrderFish);
    auto* body = root.AddComponent<Engine::Rigidbody2D>();
    body->bodyType = Engine::BodyType::Dynamic;
    body->gravityScale = 0.0f;
    body->mass = kind.mass;
    body->constraints = Engine::kFreezeAll;
    auto* collider = root.AddComponent<Engine::BoxCollider2D>();
    collider->isTrigger = true;
    collider->size = {local.x * kind.collider.x, local.y * kind.collider.y};
    collider->categoryBits = kFishCategory;
    collider->maskBits = kFishMask;
    auto* fish = root.AddComponent<FishScript>();
    fish->fishName = kind.name;
    fish->price = variant.price;
    fish->fishCategory = variant.category;
    fish->rigidbodyComponent = body;
    fish->spriteR = renderer;
    if (variant.category == FishScript::FishCategory::RARE) {
        // The shine is the first child: a hooked rare fish hides it.
        GameObject* shine = root.scene().CreateObject("Shine", &root.transform());
        auto* glow = shine->AddComponent<Engine::SpriteRenderer>();
        glow->SetSprite(Sprite(FishContent::kShineSprite, local));
        glow->SetSortingOrder(kOrderShine);
    }
}

void BuildPriceLabel(GameObject& root) {
    auto* label = root.AddComponent<Engine::TextLabel>();
    label->SetCharacterSize(0.42f);
    label->SetBold(true);
    label->SetEffect(Engine::TextEffect::Outline, {0.02f, 0.12f, 0.25f, 0.85f});
    label->SetSortingOrder(kOrderPrice);
}

void BuildFish(Scene& scene, Built& built, const FishContent& content) {
    for (const FishTemplate& variant : content.templates)
        Engine::Templates::Register(variant.name, [kind = content.kinds[variant.kind], variant](GameObject& root) {
            BuildFishTemplate(root, kind, variant);
        });
    Engine::Templates::Register("fishPrice", BuildPriceLabel);

    BaitScript& bait = *built.baitScript;
    for (int i = 0; i < kBaitJoints; ++i) {
        auto* joint = built.bait->AddComponent<Engine::HingeJoint2D>();
        joint->anchor = BaitScript::kJointAnchor;
        joint->connectedAnchor = BaitScript::kJointConnectedAnchor;
    }
    bait.clipCatchFish = Engine::AudioClip::Load("sounds/catch.wav");
    bait.clipCatchRare = Engine::AudioClip::Load("sounds/reward.wav");
    bait.vibON = Sprite("sprites/ui/icon_vibration_on.svg");
    bait.vibOFF = Sprite("sprites/ui/icon_vibration_off.svg");

    // The container the hook cycle stretches for long lines; each zone keeps its fish unstretched.
    GameObject* container = scene.CreateObject("Fish Zones");
    auto* activator = container->AddComponent<FishZoneActivator>();
    container->AddComponent<FishCleaner>();
    // Casts only switch zones on through their bonus, so the zones the saved line reaches are on
    // from the first frame: a long line bought in an earlier session does not sink through empty
    // water.
    const UpgradesConfig& upgrades = MainConfig::Shipped().upgradesConfig;
    const int lengthLevel = DataManager::BoundedLevel(Engine::Preferences::GetInt("numLength", -1),
                                                      static_cast<int>(upgrades.lengthLine.size()) - 1);
    const float reach =
        static_cast<float>(lengthLevel >= 0 ? upgrades.lengthLine[static_cast<size_t>(lengthLevel)] : upgrades.lengthStart);
    for (const ZoneLayout& layout : content.zones) {
        GameObject* object = scene.CreateObject("Zone " + layout.name, &container->transform());
        auto* zone = object->AddComponent<FishZone>();
        zone->fishList = layout.fishList;
        zone->fishListRare = layout.fishListRare;
        zone->minDepth = layout.minDepth;
        zone->maxDepth = layout.maxDepth;
        zone->fishNumber = layout.fishNumber;
        zone->fishRareNumber = layout.fishRareNumber;
        object->SetActive(layout.minDepth <= reach);
        activator->listOfZones.push_back(zone);
    }
    built.move->fishZone = container;
}


// The upgrade panel: the money label's viewer, three upgrade buttons at the bottom of the idle
// screen, the settings and trophy buttons at the top corners, their panels and the development
// money button. Each upgrade button shows its icon, name, what the next step adds and its price,
// or the ad marker when that step is offered for a rewarded ad.
struct UpgradeButtonParts {
    ui::Button* button = nullptr;
    ui::Text* value = nullptr;
    ui::Text* price = nullptr;
    GameObject* marker = nullptr;
};

constexpr Color kPanelInk = Color::FromRgba8(28, 62, 110);
constexpr Color kLabelShadow{0.05f, 0.12f, 0.2f, 0.75f};

UpgradeButtonParts BuildUpgradeButton(Scene& scene, ui::Rect& parent, const char* name, float x, const char* sprite,
                                      const char* icon, const char* key) {
    const Color white = Color::White();
    UpgradeButtonParts parts;
    parts.button = ui::CreateButton(scene, name, parent, ui::Anchors::Bottom(), {x, 250}, {320, 400},
                                    Sprite(std::string("sprites/ui/") + sprite));
    // The grey sprite is the disabled look; the tint would only fade it.
    ui::Button::Colors colors;
    colors.disabled = white;
    parts.button->SetColors(colors);
    auto& rect = *parts.button->GetComponent<ui::Rect>();
    auto* image = ui::Create<ui::Image>(scene, "Icon", rect, ui::Anchors::Top(), {0, -82}, {118, 118});
    image->SetSprite(Sprite(std::string("sprites/ui/") + icon));
    image->SetRaycastTarget(false);
    auto* title = PanelText(scene, "Title", rect, ui::Anchors::Top(), {0, -172}, {300, 56}, 40, white, key);
    title->SetEffect(ui::TextEffect::Shadow, kLabelShadow);
    parts.value = PanelText(scene, "Value", rect, ui::Anchors::Center(), {0, -40}, {300, 60}, 46, white);
    parts.value->SetEffect(ui::TextEffect::Outline, kLabelShadow);

    // The coin hangs on the price label, so that hiding the label hides the whole price.
    parts.price = PanelText(scene, "Price", rect, ui::Anchors::Bottom(), {30, 62}, {220, 76}, 48,
                            Color::FromRgba8(255, 236, 120));
    parts.price->SetEffect(ui::TextEffect::Outline, kLabelShadow);
    auto* coin = ui::Create<ui::Image>(scene, "Coin", *parts.price->GetComponent<ui::Rect>(), ui::Anchors::Left(),
                                       {-32, 0}, {64, 64});
    coin->SetSprite(Sprite("sprites/ui/icon_coin.svg"));
    coin->SetRaycastTarget(false);

    ui::Rect* marker = ui::CreateElement(scene, "Ad Marker", rect, ui::Anchors::Bottom(), {0, 62}, {290, 76});
    auto* ad = ui::Create<ui::Image>(scene, "Ad", *marker, ui::Anchors::Left(), {40, 0}, {76, 76});
    ad->SetSprite(Sprite("sprites/ui/icon_ad.svg"));
    ad->SetRaycastTarget(false);
    auto* free = PanelText(scene, "Free", *marker, ui::Anchors::Right(), {-105, 0}, {200, 76}, 46, white, "FREE");
    free->SetEffect(ui::TextEffect::Outline, kLabelShadow);
    marker->gameObject().SetActive(false);
    parts.marker = &marker->gameObject();
    return parts;
}

ui::Button* IconButton(Scene& scene, const char* name, ui::Rect& parent, ui::Anchors anchors, Vec2 position, Vec2 size,
                       const char* icon, const char* back = nullptr) {
    ui::Button* button = ui::CreateButton(scene, name, parent, anchors, position, size,
                                          back ? Sprite(std::string("sprites/ui/") + back) : Sprite{},
                                          {}, back ? Color::White() : Color{1, 1, 1, 0});
    auto* image = ui::Create<ui::Image>(scene, "Icon", *button->GetComponent<ui::Rect>(), ui::Anchors::Stretch(),
                                        {0, 0}, {back ? -40.0f : 0.0f, back ? -40.0f : 0.0f});
    image->SetSprite(Sprite(std::string("sprites/ui/") + icon));
    image->SetRaycastTarget(false);
    return button;
}

// A light blue panel over a dimmed screen, with its title and a close button.
ui::Rect* BuildModal(Scene& scene, ui::Canvas& canvas, const char* name, const char* titleKey, ui::Button*& close) {
    ui::Rect* dim = ui::CreateElement(scene, name, canvas, ui::Anchors::Stretch(), {0, 0}, {0, 0});
    auto* shade = dim->gameObject().AddComponent<ui::Image>();
    shade->SetColor({0.0f, 0.03f, 0.08f, 0.6f});
    auto* panel = ui::Create<ui::Image>(scene, "Panel", *dim, ui::Anchors::Center(), {0, 40}, {900, 1100});
    panel->SetSprite(Sprite("sprites/ui/panel.svg"));
    ui::Rect& body = *panel->GetComponent<ui::Rect>();
    PanelText(scene, "Title", body, ui::Anchors::Top(), {0, -120}, {700, 100}, 72, kPanelInk, titleKey);
    close = IconButton(scene, "Close", body, ui::Anchors::TopRight(), {-40, -40}, {120, 120}, "icon_close.svg");
    dim->gameObject().SetActive(false);
    return &body;
}

// A row of the settings panel: an icon switch with its name beside it.
ui::Button* SettingsRow(Scene& scene, ui::Rect& body, float y, const char* key, const char* icon, ui::Image*& image) {
    ui::Button* button = IconButton(scene, key, body, ui::Anchors::Top(), {-230, y}, {170, 170}, icon, "button_blue.svg");
    image = button->transform().GetChild(0)->gameObject().GetComponent<ui::Image>();
    auto* label = PanelText(scene, "Label", body, ui::Anchors::Top(), {110, y}, {460, 100}, 58, kPanelInk, key);
    label->SetAlignment(ui::TextAnchor::MiddleLeft);
    return button;
}

void BuildPanel(Scene& scene, Built& built) {
    RotatingBar* bar = built.bar;
    GameObject* idleObject = bar->ui;
    ui::Canvas* canvas = idleObject->transform().parent()->gameObject().GetComponent<ui::Canvas>();
    ui::Rect& idle = *idleObject->GetComponent<ui::Rect>();
    auto* panel = idleObject->AddComponent<ButtonScript>();
    panel->hook = built.hook;
    panel->clipOpen = Engine::AudioClip::Load("sounds/tap.wav");
    panel->clipUpgrade = Engine::AudioClip::Load("sounds/upgrade.wav");
    panel->moneyViewer.moneyText = built.move->money;
    panel->disabledSprite = Sprite("sprites/ui/button_grey.svg");

    const UpgradeButtonParts length =
        BuildUpgradeButton(scene, idle, "Length Button", -350, "button_blue.svg", "icon_length.svg", "LENGTH");
    const UpgradeButtonParts strength =
        BuildUpgradeButton(scene, idle, "Strength Button", 0, "button_green.svg", "icon_strength.svg", "STRENGTH");
    const UpgradeButtonParts earn =
        BuildUpgradeButton(scene, idle, "Earnings Button", 350, "button_orange.svg", "icon_earnings.svg", "EARNINGS");
    panel->lengthButton = length.button;
    panel->DepthValue = length.value;
    panel->DepthPrice = length.price;
    panel->strengthButton = strength.button;
    panel->StrengthValue = strength.value;
    panel->MaxCatchPrice = strength.price;
    panel->offlineEarnButton = earn.button;
    panel->offlineEarnValueText = earn.value;
    panel->offlineEarnPriceText = earn.price;
    length.button->onClick().AddListener([panel] { panel->onClickDepth(); });
    strength.button->onClick().AddListener([panel] { panel->onClickStrength(); });
    earn.button->onClick().AddListener([panel] { panel->onClickOfflineEarn(); });

    ui::Rect& root = *canvas->GetComponent<ui::Rect>();
    ui::Button* settings = IconButton(scene, "Settings Button", root, ui::Anchors::TopLeft(), {95, -95}, {130, 130},
                                      "icon_settings.svg");
    ui::Button* trophy = IconButton(scene, "Trophy Button", root, ui::Anchors::TopRight(), {-95, -95}, {130, 130},
                                    "icon_trophy.svg");
    panel->btnOpenSettings = settings;
    panel->btnOpenTrophy = trophy;

    ui::Button* cheat = IconButton(scene, "Money Button", root, ui::Anchors::TopRight(), {-95, -250}, {130, 130},
                                   "icon_coin.svg");
    auto* plus = PanelText(scene, "Label", *cheat->GetComponent<ui::Rect>(), ui::Anchors::Bottom(), {0, -10}, {200, 50},
                           36, Color::White());
    plus->SetText("+1M");
    plus->SetEffect(ui::TextEffect::Outline, kLabelShadow);
    panel->btnCheat = &cheat->gameObject();

    ui::Button* closeTrophy = nullptr;
    ui::Rect* book = BuildModal(scene, *canvas, "Trophy Panel", "TROPHIES", closeTrophy);
    panel->trophyPanel = &book->transform().parent()->gameObject();
    panel->btnCloseTrophy = closeTrophy;

    ui::Button* closeSettings = nullptr;
    ui::Rect* body = BuildModal(scene, *canvas, "Settings Panel", "SETTINGS", closeSettings);
    panel->settingsPanel = &body->transform().parent()->gameObject();
    panel->btnCloseSettings = closeSettings;
    ui::Image* soundIcon = nullptr;
    panel->muteButton = SettingsRow(scene, *body, -300, "SOUND", "icon_sound_on.svg", soundIcon);
    panel->muteBtnImg = soundIcon;
    panel->unMuteSprite = Sprite("sprites/ui/icon_sound_on.svg");
    panel->muteSprite = Sprite("sprites/ui/icon_sound_off.svg");
    ui::Image* vibrationIcon = nullptr;
    panel->vibrationButton = SettingsRow(scene, *body, -500, "VIBRATION", "icon_vibration_on.svg", vibrationIcon);
    built.baitScript->vibImg = vibrationIcon;
    PanelText(scene, "Language", *body, ui::Anchors::Top(), {0, -680}, {700, 80}, 52, kPanelInk, "LANGUAGE");
    panel->languageButton = ui::CreateButton(scene, "Language Button", *body, ui::Anchors::Top(), {0, -790}, {560, 130},
                                             Sprite("sprites/ui/button_blue.svg"));
    panel->languageText = PanelText(scene, "Name", *panel->languageButton->GetComponent<ui::Rect>(),
                                    ui::Anchors::Stretch(), {0, 0}, {0, 0}, 54, Color::White());
    panel->rateUsBtn = ui::CreateButton(scene, "Rate Button", *body, ui::Anchors::Top(), {0, -950}, {560, 130},
                                        Sprite("sprites/ui/button_green.svg"));
    PanelText(scene, "Label", *panel->rateUsBtn->GetComponent<ui::Rect>(), ui::Anchors::Stretch(), {0, 0}, {0, 0}, 54,
              Color::White(), "RATE_US");

    bar->lengthButton = &length.button->gameObject();
    bar->strengthButton = &strength.button->gameObject();
    bar->earningsButton = &earn.button->gameObject();
    bar->btnOptions = &settings->gameObject();
    bar->btnTrophy = &trophy->gameObject();

    MoveScript* move = built.move;
    move->btnScript = panel;
    move->rewLength = length.marker;
    move->rewCatch = strength.marker;
    move->rewEarn = earn.marker;

    auto* data = scene.Find("DataManager")->GetComponent<DataManager>();
    data->btnScr = panel;
    auto* loader = scene.CreateObject("DataLoader")->AddComponent<DataLoader>();
    loader->UI = idleObject;
    scene.CreateObject("SaveData")->AddComponent<SaveData>();
}

// The development placeholder that stands in for an ad: a full-screen canvas with the message.
void BuildAdPlaceholder(Scene& scene, GameObject& manager) {
    ui::Canvas* canvas = ui::CreateCanvas(scene, "AdCanvas", 500);
    canvas->gameObject().transform().SetParent(&manager.transform(), false);
    ui::Rect& root = *canvas->GetComponent<ui::Rect>();
    auto* shade = canvas->gameObject().AddComponent<ui::Image>();
    shade->SetColor({0.05f, 0.05f, 0.1f, 0.85f});
    PanelText(scene, "FakeMessageText", root, ui::Anchors::Center(), {0, 60}, {1000, 200}, 80, Color::White());
    IconButton(scene, "CloseButton", root, ui::Anchors::TopRight(), {-110, -110}, {140, 140}, "icon_close.svg");
}

}  // namespace

void ApplyAdsSdkSettings(Engine::LocalAdsSdk& sdk, const nlohmann::json& settings) {
    const auto ads = settings.find("ads");
    if (ads == settings.end() || !ads->is_object()) return;
    // Read as double and judged before narrowing: 1e300 does not fit a float.
    auto number = [&](const char* key, double least, double most, float& out) {
        const auto it = ads->find(key);
        if (it == ads->end()) return;
        const double value = it->is_number() ? it->get<double>() : -1.0;
        if (it->is_number() && value >= least && value <= most)
            out = static_cast<float>(value);
        else
            Engine::Log::Warning(std::string("Settings: ads.") + key + " is not a number from " + std::to_string(static_cast<int>(least)) +
                                 " to " + std::to_string(static_cast<int>(most)) + "; the default is used");
    };
    number("fillRate", 0.0, 1.0, sdk.fillRate);
    number("loadLatency", 0.0, 3600.0, sdk.loadLatency);
}

OruAdsManager* BuildAdsManager(Scene& scene, Engine::AdsSdk* sdk, const nlohmann::json& settings) {
    GameObject* object = scene.CreateObject("OruAdsManager");
    BuildAdPlaceholder(scene, *object);
    auto* ads = object->AddComponent<OruAdsManager>();
    ads->sdk = sdk;
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& section = settings.contains("ads") && settings["ads"].is_object() ? settings["ads"] : empty;
    auto text = [&section](const char* key) {
        auto it = section.find(key);
        return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    ads->maxInterstitialId = text("interstitialId");
    ads->maxRewardedId = text("rewardedId");
    ads->maxBannerId = text("bannerId");
    if (const std::string position = text("bannerPosition"); !position.empty() &&
                                                             !Engine::ParseBannerPosition(position, ads->maxBannerType))
        Engine::Log::Warning("OruAdsManager: unknown banner position in the settings; bottom-centre is used");
    if (auto it = section.find("needBanner"); it != section.end() && it->is_boolean()) ads->isNeedBanner = it->get<bool>();
    ads->SdkKey(text("sdkKey"));
    return ads;
}

namespace {

void BuildAds(Scene& scene) {
    const nlohmann::json& settings = Engine::Settings::Root();
    GameObject* sdkObject = scene.CreateObject("Ads SDK");
    auto* sdk = sdkObject->AddComponent<Engine::LocalAdsSdk>();
    ApplyAdsSdkSettings(*sdk, settings);
    BuildAdsManager(scene, sdk, settings);
}

}  // namespace

void BuildMainScene(Scene& scene) {
    // Before anything is made, and outside any batch (whose end cannot throw): every content file
    // is read and checked, and a language is loaded, so that a broken file stops the start with
    // one line and nothing half built.
    MainConfig::Shipped();
    const FishContent& fish = FishContent::Shipped();
    if (!Oru::Localization::LocalizationService::Instance()->HasTexts())
        throw std::runtime_error("Localization: no language file of the assets folder loads");
    // Fields are set before any Awake/OnEnable runs, as a scene file would have them.
    Scene::Batch batch(scene);
    // Interface clicks are handled in the event system's frame handler, which runs first.
    ui::CreateEventSystem(scene);
    Built built;
    BuildCamera(scene, built);
    BuildScenery(scene, built);
    BuildAngler(scene, built);
    BuildRig(scene, built);
    BuildCastingBar(scene, built);
    BuildInterface(scene, built);
    Wire(scene, built);
    BuildPanel(scene, built);
    BuildAds(scene);
    BuildFish(scene, built, fish);
    BuildPayoutScene(scene);
}
