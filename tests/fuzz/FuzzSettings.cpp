// The publisher settings file, as --settings names it: read, parsed, and taken by the ads SDK and
// the ads manager.
#include <fstream>

#include "FuzzTarget.h"
#include "AdsBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = Fuzz::TemporaryPath("settings");
    Engine::Log::SetMuted(true);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Settings::SetFile(file);
    const nlohmann::json& settings = Engine::Settings::Root();
    Engine::Scene scene;
    Engine::Scene::SetCurrent(&scene);
    Engine::UI::CreateEventSystem(scene);
    auto* sdk = scene.CreateObject("Ads SDK")->AddComponent<Engine::LocalAdsSdk>();
    AdsBuilder::ApplyAdsSdkSettings(*sdk, settings);
    AdsBuilder::BuildAdsManager(scene, sdk, settings);
    scene.Clear();
    Engine::Scene::SetCurrent(nullptr);
    std::filesystem::remove(file);
    return 0;
}
