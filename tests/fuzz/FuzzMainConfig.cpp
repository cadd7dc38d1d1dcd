// MainConfig.json, and the upgrade arithmetic of every level its tables allow: a file that passes
// the checks must give values and prices that fit their types.
#include <string>

#include "FuzzTarget.h"
#include "core/ContentError.h"
#include "economy/DataManager.h"
#include "core/MainConfig.h"
#include "fish/FishContent.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace {

// One manager serves all inputs. The scene is made current before the component is added, and both
// are static so that they outlive the individual runs.
DataManager& Data() {
    static Engine::Scene scene;
    static DataManager* data = [] {
        Engine::Scene::SetCurrent(&scene);
        return scene.CreateObject("DataManager")->AddComponent<DataManager>();
    }();
    return *data;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetMuted(true);
    Data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainConfig config;
    try {
        config = MainConfig::Parse(Fuzz::Text(data, size), "config/MainConfig.json");
    } catch (const ContentError&) {
        return 0;
    }
    try {
        // A refusal here is ignored on purpose: the upgrade arithmetic below has to hold for any
        // configuration that parsed.
        FishContent::Shipped().CheckFishInWater(config.fishNumberFactor, config.fishRareNumFactor);
    } catch (const ContentError&) {
    }
    DataManager& manager = Data();
    manager.mainConfig = &config;
    const int last = static_cast<int>(config.upgradesConfig.lengthLine.size()) - 1;
    // Starts one below the first table index, so a table of three lengths is tried at levels -1,
    // 0, 1 and 2.
    for (int level = -1; level <= last; ++level) {
        manager.numLength = manager.numCatch = manager.numEarn = level;
        manager.GetLength();
        manager.GetCatch();
        manager.GetEarn();
        manager.GetPriceLength();
        manager.GetPriceCatch();
        manager.GetPriceEarn();
    }
    // The configuration is a local of this call, so the long-lived manager must not keep its
    // address.
    manager.mainConfig = nullptr;
    return 0;
}
