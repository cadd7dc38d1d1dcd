#include "SceneBuilder.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"

namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

// About 10 m of water across a 9:16 portrait screen.
constexpr float kCameraSize = 8.9f;
// The surface sits in the upper third, leaving a strip of sky for the angler.
constexpr float kCameraHeight = -3.5f;
// The scenery spans this width so that a landscape window still sees no edge.
constexpr float kSceneryWidth = 40.0f;
constexpr float kSurfaceTileWidth = 10.0f;
// Below the last water band the camera's background colour is the water.
constexpr Color kAbyss = Color::FromRgba8(4, 15, 36);

// Scenery sorts below zero, behind everything the game itself draws.
enum SceneryOrder : int {
    kOrderSky = -100,
    kOrderSun = -95,
    kOrderClouds = -90,
    kOrderShore = -85,
    kOrderWater = -80,
    kOrderLightRays = -75,
    kOrderSurface = -70,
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

// The deep water comes in stacked bands, each darker, so the dive to 300 m keeps getting darker
// without one enormous texture.
const SceneryPiece kScenery[] = {
    {"Sky", "sky.svg", {kSceneryWidth, 12.0f}, kBottomCentre, {0.0f, 0.0f}, kOrderSky},
    {"Sun", "sun.svg", {3.2f, 3.2f}, kCentre, {2.7f, 3.7f}, kOrderSun},
    {"Cloud Left", "cloud_large.svg", {3.6f, 1.44f}, kCentre, {-2.6f, 4.3f}, kOrderClouds, {1, 1, 1, 0.95f}},
    {"Cloud Right", "cloud_small.svg", {2.4f, 0.96f}, kCentre, {3.9f, 2.2f}, kOrderClouds, {1, 1, 1, 0.85f}},
    {"Cloud Far", "cloud_small.svg", {1.5f, 0.6f}, kCentre, {-0.6f, 1.5f}, kOrderClouds, {1, 1, 1, 0.6f}},
    {"Shore", "shore.svg", {12.0f, 2.4f}, kBottomCentre, {-3.5f, -0.1f}, kOrderShore},
    {"Island", "island.svg", {4.0f, 1.0f}, kBottomCentre, {4.2f, -0.1f}, kOrderShore},
    {"Water 0-40", "water_shallow.svg", {kSceneryWidth, 40.0f}, kTopCentre, {0.0f, 0.0f}, kOrderWater},
    {"Water 40-120", "water_deep.svg", {kSceneryWidth, 80.0f}, kTopCentre, {0.0f, -40.0f}, kOrderWater},
    {"Water 120-300", "water_abyss.svg", {kSceneryWidth, 180.0f}, kTopCentre, {0.0f, -120.0f}, kOrderWater},
    {"Light Rays", "light_rays.svg", {10.0f, 12.0f}, kTopCentre, {0.4f, 0.0f}, kOrderLightRays},
};

// The mean water line of the surface tile is a quarter of the way down its image.
constexpr Vec2 kSurfacePivot{0.5f, 0.75f};
constexpr Vec2 kSurfaceTileSize{kSurfaceTileWidth, 0.8f};

Engine::SpriteRenderer* AddSprite(Engine::Scene& scene, Engine::Transform& parent, const char* name,
                                  const Engine::Sprite& sprite, Vec3 position, int order, Color color) {
    Engine::GameObject* object = scene.CreateObject(name, &parent);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingOrder(order);
    renderer->SetColor(color);
    return renderer;
}

void BuildCamera(Engine::Scene& scene) {
    Engine::GameObject* object = scene.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->transform().SetPosition({0.0f, kCameraHeight, 0.0f});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(kCameraSize);
    camera->SetBackgroundColor(kAbyss);
}

void BuildScenery(Engine::Scene& scene) {
    Engine::Transform& root = scene.CreateObject("Scenery")->transform();
    for (const SceneryPiece& piece : kScenery) {
        const Engine::Sprite sprite(std::string("sprites/scenery/") + piece.file, piece.size, piece.pivot);
        AddSprite(scene, root, piece.name, sprite, piece.position, piece.order, piece.color);
    }
    const Engine::Sprite surface("sprites/scenery/water_surface.svg", kSurfaceTileSize, kSurfacePivot);
    const int tiles = static_cast<int>(kSceneryWidth / kSurfaceTileWidth);
    for (int i = 0; i < tiles; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * kSurfaceTileWidth - kSceneryWidth * 0.5f;
        AddSprite(scene, root, "Water Surface", surface, {x, 0.0f, 0.0f}, kOrderSurface, Color::White());
    }
}

}  // namespace

void BuildMainScene(Engine::Scene& scene) {
    // Fields are set before any Awake/OnEnable runs, as a scene file would have them.
    Engine::Scene::Batch batch(scene);
    BuildCamera(scene);
    BuildScenery(scene);
}
