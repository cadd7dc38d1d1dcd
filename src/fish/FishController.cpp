/*
 * Scatters fish down the water in one pass: each iteration of SpawnFish draws a rate and a
 * position, then a template from the pool that Pool picks for them. The fish it creates are kept
 * in Spawned, which CleanTheUnreachedZone and ClearFish walk to destroy them. Start fills the
 * water before it settles which controller holds instance.
 */
#include "fish/FishController.h"

#include <cstdio>

#include "fish/IHook.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace Engine;

void FishController::Start() {
    SpawnFish();
    if (instance) {
        scene().Destroy(this);  // its fish stay
        return;
    }
    instance = this;
}

void FishController::OnDestroy() {
    // A duplicate that destroyed itself must not clear the first controller's entry.
    if (instance == this) instance = nullptr;
}

// Rates 0 to 5 give the shiny pool, 6 to 25 the rare one, higher ones the normal one. Iteration 35
// passes over the first band and stops at the second, offset 15. Past the last band the result is
// null and offset stays untouched.
const std::vector<std::string>* FishController::Pool(int i, int rate, float& offset) const {
    struct Band {
        int last;
        float offset;
        const std::vector<std::string>* normal;
        const std::vector<std::string>* rare;
        const std::vector<std::string>* shiny;
    };
    const Band bands[] = {
        {30, 10.0f, &Normal30, &Rare30, &Shiny30}, {40, 15.0f, &Normal40, &Rare40, &Shiny40},
        {50, 20.0f, &Normal50, &Rare50, &Shiny50}, {60, 25.0f, &Normal60, &Rare60, &Shiny60},
        {kLastSpawningIteration, 30.0f, &Normal70, &Rare70, &Shiny70},
    };
    for (const Band& band : bands) {
        if (i > band.last) continue;
        offset = band.offset;
        if (rate <= 5) return band.shiny;
        if (rate <= 25) return band.rare;
        return band.normal;
    }
    return nullptr;
}

void FishController::SpawnFish() {
    if (move) {
        char depth[32];
        std::snprintf(depth, sizeof depth, "%g", static_cast<double>(move->GetThrowDepth()));
        Log::Info(depth);
    }
    for (int i = 0; i < qty; ++i) {
        randomRate = Random::Range(0, 100);
        randomX = Random::Range(-2.0f, 2.0f);
        randomY = Random::Range(-1.0f, maxY);
        float offset = 0.0f;
        const std::vector<std::string>* pool = Pool(i, randomRate, offset);
        // An empty pool has nothing to draw: that iteration creates no fish.
        if (!pool || pool->empty()) continue;
        randomIndex = Random::Range(0, static_cast<int>(pool->size()));
        // Depth spreads with the iteration: at i = 40 a randomY of -2 gives -2 * 40 - 15 = -95,
        // while i = 0 lands at -10 whatever was drawn.
        const Vec3 at{randomX, randomY * static_cast<float>(i) - offset, 0.0f};
        GameObject* fish = scene().Instantiate((*pool)[static_cast<size_t>(randomIndex)], at);
        if (!fish) continue;
        fish->transform().SetRotation(transform().rotation());
        Spawned.emplace_back(fish);
    }
}

void FishController::CleanTheUnreachedZone(float throwDepth) {
    // Fish destroyed earlier read as empty and are passed over.
    for (auto& fish : Spawned)
        if (fish && throwDepth > fish->transform().position().y) scene().Destroy(fish.Get());
}

void FishController::ClearFish() {
    for (auto& fish : Spawned)
        if (fish) scene().Destroy(fish.Get());
    Spawned.clear();
    SpawnFish();
}
