#pragma once

#include "platform/base/Math.h"

namespace Engine {
class GameObject;
class Scene;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace Engine
struct FishContent;
struct MainConfig;
struct SceneParts;

// Builds the world of the main scene, piece by piece, into `parts`: the camera, the scenery with its
// skies, clouds and surface, the angler, the rig (hook, bait with its wallet, line, bubbles) and the
// fish (their templates and the zones of the water). Each piece is handed the partners it needs as
// it is made; what comes later (the casting bar, the payout) is wired by the interface builder.
class WorldBuilder {
public:
    WorldBuilder(Engine::Scene& scene, SceneParts& parts, const MainConfig& config);

    void BuildCamera();
    void BuildScenery();
    void BuildAngler();
    void BuildRig();
    // Once the idle screen exists: the camera follows the hook and the angler takes taps on the
    // water.
    void BuildFollowers();
    void BuildFish(const FishContent& content);

    // A sprite of the world on an object of its own under `parent`, at `position` (world units).
    static Engine::SpriteRenderer* AddSprite(Engine::Scene& scene, Engine::Transform* parent, const char* name,
                                             const Engine::Sprite& sprite, Engine::Vec3 position, int order,
                                             Engine::Color color = Engine::Color::White());


private:
    Engine::Scene& scene_;
    SceneParts& parts_;
    const MainConfig& config_;
};
