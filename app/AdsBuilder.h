#pragma once

#include <nlohmann/json.hpp>

namespace Engine {
class AdsSdk;
class LocalAdsSdk;
class Scene;
}  // namespace Engine
class OruAdsManager;
struct SceneParts;

// The ads of the main scene: the local ads SDK and the ads manager on it, from the settings.
class AdsBuilder {
public:
    // The local SDK configured from the settings file, and the manager talking to it, into `parts`.
    static void Build(Engine::Scene& scene, SceneParts& parts);

    // The local ads SDK's fill rate (0 to 1) and load latency (0 to 3600 s) from the "ads" section
    // of `settings`; a value out of its range is logged and the SDK's default kept.
    static void ApplyAdsSdkSettings(Engine::LocalAdsSdk& sdk, const nlohmann::json& settings);

    // The ads manager with its development placeholder, talking to `sdk`, configured from the "ads"
    // section of `settings` (ad unit ids, banner position and wish, SDK key).
    static OruAdsManager* BuildAdsManager(Engine::Scene& scene, Engine::AdsSdk* sdk, const nlohmann::json& settings);
};
