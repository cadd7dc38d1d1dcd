#include "WorldBuilder.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "DrawOrder.h"
#include "SceneParts.h"
#include "core/MainConfig.h"
#include "core/Tuning.h"
#include "cycle/CharacterScript.h"
#include "cycle/DragScript.h"
#include "cycle/FollowScript.h"
#include "cycle/DepthLabelPlace.h"
#include "cycle/MoveScript.h"
#include "cycle/ResizeCamera.h"
#include "cycle/ScrollScript.h"
#include "cycle/Skies.h"
#include "economy/DataManager.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "fish/FishCleaner.h"
#include "fish/FishContent.h"
#include "fish/FishScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "fish/ShinyScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/drawing/Animator.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/LineRenderer.h"
#include "platform/drawing/ParticleSystem.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/drawing/TextLabel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Preferences.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Scene;
using Engine::Sprite;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;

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

// Fish meet the bait and nothing else: the broadphase never pairs two fish.
constexpr uint16_t kFishCategory = 0x0002;
constexpr uint16_t kFishMask = 0xFFFF & ~kFishCategory;
// The joints the bait carries from the start. With the joints the bait adds as its capacity grows,
// every capacity the upgrades reach, in one session or across restarts, finds a joint per slot.
constexpr int kBaitJoints = 10;

Sprite AnglerFrame(const std::string& name) { return Sprite("sprites/angler/" + name + ".svg", kAnglerSize, kAnglerPivot); }

// What a fish is handed when its template is instantiated. Held by the template beyond the build,
// so only references that read empty once their target is gone.
struct FishPartners {
    Engine::Ref<GameObject> hook;
    Engine::Ref<GameObject> bait;
    Engine::Ref<BaitScript> baitScript;
    Engine::Ref<MoveScript> moveScript;
};

void BuildFishTemplate(GameObject& root, const FishKind& kind, const FishTemplate& variant, const FishPartners& partners) {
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
    fish->hook = partners.hook;
    fish->bait = partners.bait;
    fish->baitScript = partners.baitScript;
    fish->moveScp = partners.moveScript.Get();
    if (variant.category == FishScript::FishCategory::RARE) {
        // The shine is drawn over the fish and turns; a hooked rare fish stops it and hides it. It is
        // round, so that it turns as a ring round the fish.
        GameObject* shine = root.scene().CreateObject("Shine", &root.transform());
        auto* glow = shine->AddComponent<Engine::SpriteRenderer>();
        const float across = std::max(local.x, local.y);
        glow->SetSprite(Sprite(FishContent::kShineSprite, {across, across}));
        glow->SetSortingOrder(kOrderShine);
        shine->AddComponent<ShinyScript>()->fish = fish;
        fish->shine = shine;
    }
}

void BuildPriceLabel(GameObject& root) {
    auto* label = root.AddComponent<Engine::TextLabel>();
    label->SetCharacterSize(0.42f);
    label->SetBold(true);
    label->SetEffect(Engine::TextEffect::Outline, {0.02f, 0.12f, 0.25f, 0.85f});
    label->SetSortingOrder(kOrderPrice);
}

}  // namespace

Engine::SpriteRenderer* WorldBuilder::AddSprite(Scene& scene, Transform* parent, const char* name, const Sprite& sprite,
                                                Vec3 position, int order, Color color) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    renderer->SetColor(color);
    return renderer;
}

WorldBuilder::WorldBuilder(Scene& scene, SceneParts& parts, const MainConfig& config)
    : scene_(scene), parts_(parts), config_(config) {}

void WorldBuilder::BuildCamera() {
    GameObject* object = scene_.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0.0f, kCameraHeight, -10.0f});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(ResizeCamera::OrthographicSizeFor(0.5625f));
    camera->SetBackgroundColor(kAbyss);
    object->AddComponent<ResizeCamera>();
    parts_.camera = camera;
}

void WorldBuilder::BuildScenery() {
    Transform& root = scene_.CreateObject("Scenery")->transform();

    auto* skies = scene_.CreateObject("Skies", &root)->AddComponent<Skies>();
    skies->countToChangeSky = config_.throwsToChangeDay;
    int index = 0;
    for (Color tint : kSkyTints) {
        const Sprite sky("sprites/scenery/sky.svg", {kSceneryWidth, 12.0f}, kBottomCentre);
        auto* renderer = AddSprite(scene_, &skies->transform(), "Sky", sky, {0.0f, 0.0f, 0.0f}, kOrderSky, tint);
        renderer->gameObject().SetActive(index++ == 0);
        skies->skies.push_back(&renderer->gameObject());
    }
    parts_.skies = skies;

    for (const SceneryPiece& piece : kScenery) {
        const Sprite sprite(std::string("sprites/scenery/") + piece.file, piece.size, piece.pivot);
        AddSprite(scene_, &root, piece.name, sprite, piece.position, piece.order, piece.color);
    }

    auto* clouds = scene_.CreateObject("Clouds", &root)->AddComponent<ScrollScript>();
    clouds->type = "cloud";
    clouds->speed = {0.12f, 0.0f};
    clouds->maxPos = -4.5f;
    for (const Cloud& cloud : kClouds) {
        const Sprite sprite(std::string("sprites/scenery/") + cloud.file, cloud.size, kCentre);
        AddSprite(scene_, &clouds->transform(), "Cloud", sprite, cloud.position, kOrderClouds, {1, 1, 1, cloud.alpha});
    }

    // The surface band is a row of foam tiles drifting slowly to the left.
    auto* foam = scene_.CreateObject("Surface", &root)->AddComponent<ScrollScript>();
    foam->speed = {0.25f, 0.0f};
    foam->maxPos = -kSceneryWidth * 0.5f - kSurfaceTileWidth * 0.5f;
    const Sprite surface("sprites/scenery/water_surface.svg", {kSurfaceTileWidth, 0.4f}, {0.5f, 0.75f});
    const int tiles = static_cast<int>(kSceneryWidth / kSurfaceTileWidth) + 1;
    for (int i = 0; i < tiles; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * kSurfaceTileWidth - kSceneryWidth * 0.5f;
        AddSprite(scene_, &foam->transform(), "Foam", surface, {x, 0.0f, 0.0f}, kOrderSurface);
    }
}

void WorldBuilder::BuildAngler() {
    GameObject* object = scene_.CreateObject("Character");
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
    parts_.angler = object;
}

void WorldBuilder::BuildRig() {
    GameObject* hook = scene_.CreateObject("Hook");
    hook->SetTag("Hook");
    hook->transform().SetPosition({0.0f, 0.0f, -0.2130866f});
    hook->transform().SetLocalScale({kRigScale, kRigScale, 1.0f});

    GameObject* bait = scene_.CreateObject("Bait", &hook->transform());
    bait->SetTag("Bait");
    bait->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    // The bait is what the player sees at the end of the line: the hook, its eye where the line
    // ends (0.08 m left of and 0.1 m above the bait's point), and the worm on its bend.
    const Vec3 eye{-0.08f / kRigScale, 0.1f / kRigScale, 0.0f};
    auto* hookSprite = AddSprite(scene_, &bait->transform(), "Hook Sprite",
                                 Sprite("sprites/rig/hook.svg", {0.125f / kRigScale, 0.25f / kRigScale}, {0.5f, 0.914f}),
                                 {}, kOrderHook);
    hookSprite->transform().SetLocalPosition(eye);
    auto* worm = AddSprite(scene_, &bait->transform(), "Worm",
                           Sprite("sprites/rig/bait.svg", {0.25f / kRigScale, 0.35f / kRigScale}, {0.5f, 0.946f}), {},
                           kOrderBait);
    worm->transform().SetLocalPosition(eye + Vec3{-0.025f / kRigScale, -0.18f / kRigScale, 0.0f});
    auto* body = bait->AddComponent<Engine::Rigidbody2D>();
    body->bodyType = Engine::BodyType::Kinematic;
    auto* trigger = bait->AddComponent<Engine::CircleCollider2D>();
    trigger->isTrigger = true;
    trigger->radius = 0.25f / kRigScale;
    trigger->offset = {-0.105f / kRigScale, -0.255f / kRigScale};
    auto* baitScript = bait->AddComponent<BaitScript>();
    // The wallet rides on the bait, where it always was; it loads the saved balance when it starts.
    auto* wallet = bait->AddComponent<Wallet>();
    baitScript->wallet = wallet;

    GameObject* depthLabel = scene_.CreateObject("Depth", &bait->transform());
    depthLabel->transform().SetLocalPosition({1.2f, -0.6f, 0.0f});
    auto* depthText = depthLabel->AddComponent<Engine::TextLabel>();
    depthText->SetCharacterSize(0.32f / kRigScale);
    depthText->SetAlignment(Engine::TextAlign::Left);
    depthText->SetBold(true);
    depthText->SetColor({1, 1, 1, 0});
    depthText->SetEffect(Engine::TextEffect::Outline, {0.02f, 0.12f, 0.25f, 0.8f});
    depthText->SetSortingOrder(kOrderLabels);

    GameObject* line = scene_.CreateObject("Line", &hook->transform());
    line->transform().SetLocalPosition({0.0f, 0.0f, 0.2130866f});
    auto* lineRenderer = line->AddComponent<Engine::LineRenderer>();
    lineRenderer->SetPosition(0, kRodTip);
    lineRenderer->SetPosition(1, {kRodTip.x, 0.1f, 1.0f});
    lineRenderer->width = 0.014f;
    lineRenderer->SetSortingOrder(kOrderLine);

    GameObject* bubbles = scene_.CreateObject("Bubbles", &hook->transform());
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
    move->caughtspeed = Tuning::Hook::kRiseStartSpeed;
    move->bait = bait;
    move->baitScript = baitScript;
    move->baitDepthText = depthText;
    auto* depthPlace = hook->AddComponent<DepthLabelPlace>();
    depthPlace->label = depthText;
    depthPlace->bait = baitScript;
    depthPlace->hook = move;
    move->line = line;
    move->linerend = lineRenderer;
    move->character = parts_.angler;
    move->bubbles = &bubbles->transform();

    auto* drag = hook->AddComponent<DragScript>();
    drag->bait = bait;
    drag->baitScript = baitScript;
    drag->line = line;
    drag->linerend = lineRenderer;
    drag->moveScp = move;
    drag->speed = Tuning::Steering::kGain;

    baitScript->moveScp = move;

    parts_.hookObject = hook;
    parts_.hook = move;
    parts_.steering = drag;
    parts_.baitObject = bait;
    parts_.bait = baitScript;
    parts_.wallet = wallet;
}

void WorldBuilder::BuildFollowers() {
    auto* follow = parts_.camera->gameObject().AddComponent<FollowScript>();
    follow->hook = parts_.hookObject;
    auto* angler = parts_.angler->AddComponent<CharacterScript>();
    angler->hook = parts_.hookObject;
    angler->moveScript = parts_.hook;
    angler->ui = parts_.idleScreen;
    parts_.anglerTap = angler;
}

void WorldBuilder::BuildFish(const FishContent& content) {
    const FishPartners partners{parts_.hookObject, parts_.baitObject, parts_.bait, parts_.hook};
    for (const FishTemplate& variant : content.templates)
        Engine::Templates::Register(variant.name, [kind = content.kinds[variant.kind], variant, partners](GameObject& root) {
            BuildFishTemplate(root, kind, variant, partners);
        });
    Engine::Templates::Register("fishPrice", BuildPriceLabel);

    BaitScript& bait = *parts_.bait;
    for (int i = 0; i < kBaitJoints; ++i) {
        auto* joint = parts_.baitObject->AddComponent<Engine::HingeJoint2D>();
        joint->anchor = BaitScript::kJointAnchor;
        joint->connectedAnchor = BaitScript::kJointConnectedAnchor;
    }
    bait.clipCatchFish = Engine::AudioClip::Load("sounds/catch.wav");
    bait.clipCatchRare = Engine::AudioClip::Load("sounds/reward.wav");
    bait.vibON = Sprite("sprites/ui/icon_vibration_on.svg");
    bait.vibOFF = Sprite("sprites/ui/icon_vibration_off.svg");

    // The container the hook cycle stretches for long lines; each zone keeps its fish unstretched.
    GameObject* container = scene_.CreateObject("Fish Zones");
    auto* activator = container->AddComponent<FishZoneActivator>();
    container->AddComponent<FishCleaner>();
    // Casts only switch zones on through their bonus, so the zones the saved line reaches are on
    // from the first frame: a long line bought in an earlier session does not sink through empty
    // water.
    const Upgrade& length = Upgrade::Length();
    const UpgradesConfig& upgrades = config_.upgradesConfig;
    const int lengthLevel = DataManager::BoundedLevel(Engine::Preferences::GetInt(length.levelKey, -1),
                                                      length.lastSavedLevel(upgrades));
    const float reach = static_cast<float>(length.value(upgrades, lengthLevel));
    for (const ZoneLayout& layout : content.zones) {
        GameObject* object = scene_.CreateObject("Zone " + layout.name, &container->transform());
        auto* zone = object->AddComponent<FishZone>();
        zone->fishList = layout.fishList;
        zone->fishListRare = layout.fishListRare;
        zone->minDepth = layout.minDepth;
        zone->maxDepth = layout.maxDepth;
        zone->fishNumber = layout.fishNumber;
        zone->fishRareNumber = layout.fishRareNumber;
        zone->fishNumberFactor = config_.fishNumberFactor;
        zone->fishRareNumFactor = config_.fishRareNumFactor;
        object->SetActive(layout.minDepth <= reach);
        activator->listOfZones.push_back(zone);
    }
    parts_.hook->fishZone = container;
    parts_.hook->zones = activator;
    parts_.zones = activator;
}
