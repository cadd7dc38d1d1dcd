#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class GameObject;
}
class IHook;

// Fills the water once with up to 101 fish from five depth bands, each with a normal, a rare and a
// shiny pool, when it first runs.
class FishController : public Engine::Component {
public:
    static inline FishController* instance = nullptr;

    // Each band's pools of fish templates. The category of a fish comes from its template, not
    // from the pool it was drawn from.
    std::vector<std::string> Normal30, Rare30, Shiny30;
    std::vector<std::string> Normal40, Rare40, Shiny40;
    std::vector<std::string> Normal50, Rare50, Shiny50;
    std::vector<std::string> Normal60, Rare60, Shiny60;
    std::vector<std::string> Normal70, Rare70, Shiny70;
    IHook* move = nullptr;  // the hook controller; only its target depth is read, for the log
    std::vector<Engine::Ref<Engine::GameObject>> Spawned;
    int randomIndex = 0;
    float randomX = 0.0f;
    float randomY = 0.0f;
    float maxY = -3.0f;
    int randomRate = 0;
    int qty = 900;

    // Iterations past this one draw but create nothing.
    static constexpr int kLastSpawningIteration = 100;

    void SpawnFish();
    // Destroys every spawned fish deeper than `throwDepth` (a negative y). Entries stay in Spawned.
    void CleanTheUnreachedZone(float throwDepth);
    void ClearFish();

    void Start() override;
    void OnDestroy() override;

private:
    const std::vector<std::string>* Pool(int iteration, int rate, float& offset) const;
};
