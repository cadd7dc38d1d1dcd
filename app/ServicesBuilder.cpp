/*
 * Makes the social SDK, notification, rate-us and privacy components, each on an object of its
 * own, and links them to each other and to components already in SceneParts. The upgrade panel and
 * the payout must exist by then, as their pointers are followed unchecked, while the publisher's
 * creator and the development menu may be null and are then skipped. Build stores each new
 * component in the parts as it goes, and the development menu's actions are made last because they
 * read those fields.
 */
#include "ServicesBuilder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "SceneParts.h"
#include "core/DevelopmentMenu.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UI.h"
#include "publisher/FacebookManager.h"
#include "publisher/Notifier.h"
#include "publisher/OruUnifiedCreator.h"
#include "publisher/OruSocialButtons.h"
#include "publisher/RateUsData.h"
#include "publisher/UILocalization.h"

namespace {

// A null text is passed over, so callers can hand on whatever a view gives them without testing it
// first.
void Localize(Engine::UI::Text* text, const char* key) {
    if (text) text->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key(key);
}

void LocalizeButton(Engine::UI::Button* button, const char* key) {
    if (button) Localize(Engine::UI::ButtonLabel(*button), key);
}

// The start-up control's test notification, as the notification service takes it.
Engine::LocalNotification TestNotificationOf(const OruUnified::NotificationRequest& request) {
    Engine::LocalNotification n;
    n.id = ServicesBuilder::kTestNotificationId;
    // The cast comes before the multiplication so that the product is formed in 64 bits: a delay
    // of 30 days is 2,592,000 seconds, or 2,592,000,000 ms, which no longer fits a 32-bit int.
    n.delayMs = static_cast<int64_t>(request.delaySeconds()) * 1000;
    n.title = request.title;
    n.message = request.message;
    const Engine::Color c = request.accent;
    const float channels[] = {c.r, c.g, c.b, c.a};
    // Each channel is held to 0..1 before it is scaled and rounded to a byte: 0.5 gives 127.5 and
    // so 128, and 1.2 gives 255. Without the clamp, 1.2 would give 306, which wraps to 50 in a
    // uint8_t.
    for (int i = 0; i < 4; ++i) n.accent[i] = static_cast<uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    n.withSound = request.sound;
    n.withVibration = request.vibration;
    n.withLights = request.lights;
    n.largeIcon = request.largeIcon;
    n.sound = request.soundName;
    n.channel = request.channel;
    return n;
}

// The package and address are set before BuildView, and the texts and buttons are asked for only
// after it, when the view has been built.
Engine::RateUsDialog* BuildRateUs(Engine::Scene& scene) {
    auto* dialog = scene.CreateObject("RateUs")->AddComponent<Engine::RateUsDialog>();
    const RateUsData data = RateUsData::FromSettings();
    dialog->storePackage = data.Get_Bundle_ID_Android();
    dialog->email = data.Get_E_Mail();
    dialog->BuildView();
    Localize(dialog->titleText(), "RATE_TITLE");
    Localize(dialog->messageText(), "RATE_TEXT");
    LocalizeButton(dialog->rateButton(), "RATE_NOW");
    LocalizeButton(dialog->writeButton(), "RATE_WRITE");
    LocalizeButton(dialog->laterButton(), "RATE_LATER");
    return dialog;
}

}  // namespace

// The actions capture copies of the component pointers, not the parts, because the menu keeps them
// after the caller's SceneParts may have gone. The pointers are read at the time of this call, so
// the three fields must be set before it.
std::vector<ServicesBuilder::DevelopmentAction> ServicesBuilder::DevelopmentActions(const SceneParts& parts) {
    Notifier* notifier = parts.notifier;
    Engine::LocalSocialSdk* social = parts.socialSdk;
    Engine::RateUsDialog* rateUs = parts.rateUs;
    return {
        {"SendSimpleMessage", [notifier] { notifier->SendSimpleMessage(); }},
        {"SendAppIconMessage", [notifier] { notifier->SendAppIconMessage(); }},
        {"SendCustomMessage", [notifier] { notifier->SendCustomMessage(); }},
        {"SendLongRepeatMessage", [notifier] { notifier->SendLongRepeatMessage(); }},
        {"ShowSocialSheet", [social] { social->ShowOverlay(); }},
        {"OpenRateUs", [rateUs] { rateUs->Open(); }},
    };
}

void ServicesBuilder::Build(Engine::Scene& scene, SceneParts& parts) {
    const nlohmann::json& settings = Engine::Settings::Root();

    auto* social = scene.CreateObject("Social SDK")->AddComponent<Engine::LocalSocialSdk>();
    // Settings without a "social" block still configure the SDK, with an empty object.
    const auto block = settings.find("social");
    social->Configure(block != settings.end() ? *block : nlohmann::json::object());
    parts.socialSdk = social;
    // Created asleep: its creation, which starts the SDK, is DataManager's last step of the start.
    Engine::GameObject* facebookObject = scene.CreateObject("FacebookManager");
    // Switched off before the component is added, so that FacebookManager never sits on an active
    // object during the build.
    facebookObject->SetActive(false);
    auto* facebook = facebookObject->AddComponent<FacebookManager>();
    facebook->sdk = social;
    FacebookManager::Instance(facebook);
    parts.facebook = facebook;

    auto* notifications = scene.CreateObject("Notifications")->AddComponent<Engine::LocalNotifications>();
    parts.notifications = notifications;
    auto* notifier = scene.CreateObject("Notifier")->AddComponent<Notifier>();
    notifier->notifications = notifications;
    parts.notifier = notifier;

    Engine::RateUsDialog* rateUs = BuildRateUs(scene);
    parts.rateUs = rateUs;
    parts.panel->rateUs = rateUs;
    parts.payout->rateUs = rateUs;

    // On an object of its own: the settings panel sleeps until opened, and the account is checked at
    // the start.
    auto* privacy = scene.CreateObject("OruSocialButtons")->AddComponent<Oru::Utilites::OruSocialButtons>();
    privacy->privacyButton = parts.privacyButton;
    privacy->accounts = Oru::Utilites::PrivacyAccounts::FromSettings();
    parts.privacy = privacy;

    // The callback outlives this function, so it holds the component's pointer by value. Its
    // requests go to the component the Notifier uses, all under kTestNotificationId.
    if (parts.publisher)
        parts.publisher->scheduleNotification = [notifications](const OruUnified::NotificationRequest& request) {
            notifications->Schedule(TestNotificationOf(request));
        };
    // The loop keeps the returned vector alive until it ends, so labels and functions can be moved
    // out of it instead of copied.
    if (parts.devMenu)
        for (DevelopmentAction& action : DevelopmentActions(parts))
            parts.devMenu->AddButton(std::move(action.label), std::move(action.run));
}
