#pragma once

#include <nlohmann/json.hpp>

namespace Engine {
class AdsSdk;
class Scene;
}  // namespace Engine
class OruAdsManager;

// Creates and wires every object of the game's one scene.
void BuildMainScene(Engine::Scene& scene);

// The ads manager with its development placeholder, talking to `sdk`, configured from the "ads"
// section of `settings` (ad unit ids, banner position and wish, SDK key).
OruAdsManager* BuildAdsManager(Engine::Scene& scene, Engine::AdsSdk* sdk, const nlohmann::json& settings);
