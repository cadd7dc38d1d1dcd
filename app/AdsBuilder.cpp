/*
 * Assembles the ads of a scene in dependency order: the SDK first, then the components that
 * translate its texts, then the manager that is given the SDK's pointer. One settings tree feeds
 * both halves, and a missing or mistyped entry in its "ads" section leaves a default or an empty
 * string instead of stopping the build. The finished SDK and manager are handed on through the
 * scene parts.
 */
#include "AdsBuilder.h"

#include <string>

#include "AdWordsLocalization.h"
#include "SceneParts.h"
#include "WidgetKit.h"
#include "ads/OruAdsManager.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UI.h"
#include "publisher/UILocalization.h"

namespace ui = Engine::UI;

void AdsBuilder::Build(Engine::Scene& scene, SceneParts& parts) {
    const nlohmann::json& settings = Engine::Settings::Root();
    Engine::GameObject* sdkObject = scene.CreateObject("Ads SDK");
    auto* sdk = sdkObject->AddComponent<Engine::LocalAdsSdk>();
    ApplyAdsSdkSettings(*sdk, settings);
    // The banner's placeholder speaks the player's language, and follows a change of it.
    sdk->BuildView();
    // The banner may come without a text, in which case there is nothing to translate.
    if (ui::Text* label = sdk->bannerText())
        label->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key("AD_BANNER");
    // So does the full-screen ad: its kind, what it asks, whether it is personalised, the reward.
    sdkObject->AddComponent<AdWordsLocalization>()->sdk = sdk;
    parts.adsSdk = sdk;
    parts.ads = BuildAdsManager(scene, sdk, settings);
}

void AdsBuilder::ApplyAdsSdkSettings(Engine::LocalAdsSdk& sdk, const nlohmann::json& settings) {
    const auto ads = settings.find("ads");
    // Without an "ads" object nothing is logged and both SDK defaults stay.
    if (ads == settings.end() || !ads->is_object()) return;
    // Read as double and judged before narrowing: 1e300 does not fit a float.
    auto number = [&](const char* key, double least, double most, float& out) {
        const auto it = ads->find(key);
        if (it == ads->end()) return;
        // The -1.0 only avoids calling get<double>() on a value that is no number; the is_number()
        // test below is what rejects it, whatever the range.
        const double value = it->is_number() ? it->get<double>() : -1.0;
        // Both limits count as valid: a fillRate of 1 is taken, while 1.5 is logged and leaves the
        // SDK's field untouched.
        if (it->is_number() && value >= least && value <= most)
            out = static_cast<float>(value);
        else
            Engine::Log::Warning(std::string("Settings: ads.") + key + " is not a number from " + std::to_string(static_cast<int>(least)) +
                                 " to " + std::to_string(static_cast<int>(most)) + "; the default is used");
    };
    number("fillRate", 0.0, 1.0, sdk.fillRate);
    number("loadLatency", 0.0, 3600.0, sdk.loadLatency);
}

OruAdsManager* AdsBuilder::BuildAdsManager(Engine::Scene& scene, Engine::AdsSdk* sdk, const nlohmann::json& settings) {
    // The manager wakes once its placeholder and settings are in place, also outside a scene's build.
    const Engine::Scene::Batch batch(scene);
    Engine::GameObject* object = scene.CreateObject("OruAdsManager");

    // The development placeholder that stands in for an ad: a full-screen canvas with the message.
    ui::Canvas* canvas = ui::CreateCanvas(scene, "AdCanvas", 500);
    // The placeholder hangs under the manager's object; the message and the close button go into
    // the canvas's own rect.
    canvas->gameObject().transform().SetParent(&object->transform(), false);
    ui::Rect& root = *canvas->GetComponent<ui::Rect>();
    canvas->gameObject().AddComponent<ui::Image>()->SetColor({0.05f, 0.05f, 0.1f, 0.85f});
    const WidgetKit kit(scene);
    ui::Text* message = kit.Label(root, {.name = "FakeMessageText", .at = {0, 60}, .size = {1000, 200}, .fontSize = 80});
    ui::Button* close = kit.Button(root, {.name = "CloseButton", .anchors = ui::Anchors::TopRight(), .at = {-110, -110},
                                          .size = {140, 140}, .icon = "icon_close.svg"})
                            .button;

    auto* ads = object->AddComponent<OruAdsManager>();
    ads->sdk = sdk;
    ads->adCanvasGO = &canvas->gameObject();
    ads->fakeAdevertText = message;
    ads->fakeAdevertButton = close;
    const nlohmann::json empty = nlohmann::json::object();
    // Both choices are const objects, so this binds to one of them without a copy, and `empty` has
    // to live as long as `section`. The contains() test must come first, because operator[] on a
    // const json may not be asked for a missing key.
    const nlohmann::json& section = settings.contains("ads") && settings["ads"].is_object() ? settings["ads"] : empty;
    // A missing key and a value that is not a string both give an empty string, without a warning.
    auto text = [&section](const char* key) {
        auto it = section.find(key);
        return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    ads->maxInterstitialId = text("interstitialId");
    ads->maxRewardedId = text("rewardedId");
    ads->maxBannerId = text("bannerId");
    // An empty position is passed over in silence; only a name that ParseBannerPosition does not
    // know is logged.
    if (const std::string position = text("bannerPosition"); !position.empty() &&
                                                             !Engine::ParseBannerPosition(position, ads->maxBannerType))
        Engine::Log::Warning("OruAdsManager: unknown banner position in the settings; bottom-centre is used");
    // Only a JSON boolean counts: 1 or "true" in quotes leaves the manager's own default.
    if (auto it = section.find("needBanner"); it != section.end() && it->is_boolean()) ads->isNeedBanner = it->get<bool>();
    ads->SdkKey(text("sdkKey"));
    return ads;
}
