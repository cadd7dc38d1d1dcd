#include "SceneBuilder.h"

#include <stdexcept>

#include "AdsBuilder.h"
#include "EffectsBuilder.h"
#include "InterfaceBuilder.h"
#include "PromoBuilder.h"
#include "PublisherBuilder.h"
#include "TrophyBuilder.h"
#include "ServicesBuilder.h"
#include "WorldBuilder.h"
#include "core/MainConfig.h"
#include "economy/DataManager.h"
#include "fish/FishContent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Wiring.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

SceneParts BuildMainScene(Engine::Scene& scene) {
    // Before anything is made, and outside any batch (whose end cannot throw): every content file
    // is read and checked, and a language is loaded, so that a broken file stops the start with
    // one line and nothing half built.
    const MainConfig& config = MainConfig::Shipped();
    const FishContent& fish = FishContent::Shipped();
    if (!Oru::Localization::LocalizationService::Instance()->HasTexts())
        throw std::runtime_error("Localization: no language file of the assets folder loads");

    SceneParts parts;
    {
        // Fields are set before any Awake/OnEnable runs, as a scene file would have them. The order
        // below is the order objects are created in, which is also the order their handlers run in.
        Engine::Scene::Batch batch(scene);
        // Interface clicks are handled in the event system's frame handler, which runs first.
        Engine::UI::CreateEventSystem(scene);
        WorldBuilder world(scene, parts, config);
        InterfaceBuilder interface(scene, parts);
        world.BuildCamera();
        world.BuildScenery();
        world.BuildAngler();
        world.BuildRig();
        interface.BuildCastingBar();
        interface.BuildIdleScreen();
        world.BuildFollowers();
        parts.data = scene.CreateObject("DataManager")->AddComponent<DataManager>();
        interface.BuildUpgradePanel();
        AdsBuilder::Build(scene, parts);
        world.BuildFish(fish);
        interface.BuildPayout();
        PromoBuilder promo(scene, parts);
        promo.BuildPanel();
        PublisherBuilder::Build(scene, parts);
        // Last, so that what they make draws its random numbers after those of the first frame's fish.
        TrophyBuilder(scene, parts).Build(fish);
        EffectsBuilder(scene, parts).Build();
        ServicesBuilder::Build(scene, parts);
    }
    Engine::Wiring::Check(scene);
    return parts;
}
