#include "SceneBuilder.h"

#include <string>

#include "cycle/CharacterScript.h"
#include "cycle/DragScript.h"
#include "cycle/FollowScript.h"
#include "cycle/KeyTap.h"
#include "cycle/MoveScript.h"
#include "cycle/ResizeCamera.h"
#include "cycle/RotatingBar.h"
#include "cycle/ScrollScript.h"
#include "cycle/Skies.h"
#include "economy/DataManager.h"
#include "fish/BaitScript.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "platform/UI.h"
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
    kOrderBubbles = 5,
    kOrderLine = 10,
    kOrderHook = 11,
    kOrderBait = 12,
    kOrderLabels = 20,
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
    auto* hint = ui::Create<ui::Text>(scene, "Hint", *idle, ui::Anchors::Bottom(), {40, 330}, {760, 110});
    hint->SetFontSize(58);
    hint->SetBold(true);
    hint->SetColor(white);
    hint->SetEffect(ui::TextEffect::Shadow);
    hint->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key("TAP_TO_CAST");
    auto* hand = ui::Create<ui::Image>(scene, "Hand", *idle, ui::Anchors::Bottom(), {-330, 320}, {130, 150});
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

}  // namespace

void BuildMainScene(Scene& scene) {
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
}
