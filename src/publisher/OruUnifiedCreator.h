#pragma once

#include <functional>
#include <string>

#include "core/CallbackList.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace OruUnified {

class IPublisherAds;

// A local notification as the development menu's test asks for it.
struct NotificationRequest {
    int hours = 0;
    int minutes = 1;
    int seconds = 0;
    std::string title = "Hello!";
    std::string message = "Message!";
    Engine::Color accent = Engine::Color::FromRgba8(255, 0, 0, 255);
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    std::string largeIcon;  // none
    std::string soundName;  // the default sound
    std::string channel = "default";
    // No action buttons.

    int delaySeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

// Placed in the first scene with the settings and templates of the publisher's services; on
// creation it hands them to OruUnifiedControl once per process (a later scene finds the control
// awake and leaves it as it is). It also relays the player's consent answer to the ads of its scene,
// and carries the development menu's publisher buttons.
class OruUnifiedCreator : public Engine::Component, public Engine::Wiring::Linked {
public:
    bool useTestAds = false;
    bool checkInternetConnection = true;
    bool requestGDPR = true;
    std::string noInternetPrefab;
    std::string gdprPrefab;
    std::string oruhzPrefab;
    std::string rateManagerPrefab;
    std::string crossPromoCanvas;

    // The ads of this scene (the ads manager), set by the builder.
    IPublisherAds* ads = nullptr;
    // Schedules a local notification; until a notification service is wired in, TestNotification
    // only logs what it would schedule.
    std::function<void(const NotificationRequest&)> scheduleNotification;

    void TryADS();
    void TryShowBanner();
    void TryHideBanner();
    void TestNotification();

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Awake() override;
    void OnDestroy() override;

private:
    Core::CallbackToken consentSubscription_;
};

}  // namespace OruUnified
