// The publisher settings file, as --settings names it: read, parsed, and taken by the ads SDK and
// the ads manager, the privacy table, the rate-us data and dialog, and the social SDK.
#include <fstream>

#include "FuzzTarget.h"
#include "AdsBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/ui/UI.h"
#include "publisher/PrivacyAccounts.h"
#include "publisher/RateUsData.h"

// Writes the input to a file and passes it through each consumer of the settings in turn. Refused
// or missing values are fine; a trap marks a broken promise about the addresses derived from them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = Fuzz::TemporaryPath("settings");
    Engine::Log::SetMuted(true);
    // The stream is a temporary, so the file is closed and complete before Settings is pointed at
    // it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Settings::SetFile(file);
    const nlohmann::json& settings = Engine::Settings::Root();
    Engine::Scene scene;
    Engine::Scene::SetCurrent(&scene);
    Engine::UI::CreateEventSystem(scene);
    auto* sdk = scene.CreateObject("Ads SDK")->AddComponent<Engine::LocalAdsSdk>();
    AdsBuilder::ApplyAdsSdkSettings(*sdk, settings);
    AdsBuilder::BuildAdsManager(scene, sdk, settings);
    const Oru::Utilites::PrivacyAccounts accounts = Oru::Utilites::PrivacyAccounts::FromSettings();
    // Whatever the file held, each row kept must lead to a web page for a game under its prefix.
    for (const auto& row : accounts.rows())
        if (!Oru::Utilites::PrivacyAccounts::IsWebPage(accounts.UrlFor(row.prefix + ".game"))) __builtin_trap();
    const RateUsData rate = RateUsData::FromSettings();
    // An empty address means no mail link. In any other, "?" or "&" would let the configured text
    // add fields to the mail.
    if (const std::string url = Engine::RateUsDialog::MailUrl(rate.Get_E_Mail()); !url.empty() && url.find_first_of("?&") != std::string::npos)
        __builtin_trap();
    Engine::RateUsDialog::StoreUrl(rate.Get_Bundle_ID_Android());
    auto* social = scene.CreateObject("Social SDK")->AddComponent<Engine::LocalSocialSdk>();
    if (const auto block = settings.find("social"); block != settings.end()) social->Configure(*block);
    social->Init("en_US", {}, {});
    scene.Clear();
    // The scene is local to this call, so it must stop being the current one before it is
    // destroyed.
    Engine::Scene::SetCurrent(nullptr);
    std::filesystem::remove(file);
    return 0;
}
