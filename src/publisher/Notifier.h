#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"
#include "platform/sdk/LocalNotification.h"

namespace Engine {
class NotificationService;
}  // namespace Engine

// Clears the game's notifications on screen when it starts, and schedules the four sample
// notifications of the development menu. Their texts are fixed, not localized.
class Notifier : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::NotificationService* notifications = nullptr;  // handed over by the builder

    // Id 1 after 10 s: "title1" / "message1", red, no large icon, no sound of its own.
    void SendSimpleMessage();
    // Id 2 after 10 s: "title3" / "message3", blue, the app's icon as large icon.
    void SendAppIconMessage();
    // Id 3 after 10 s: "title3" / "message3", blue, its own large icon and the "boing" sound.
    void SendCustomMessage();
    // Id 4 after 10 min, then every 30 min: "title_repeat_long" / "message_repeat_long", white.
    void SendLongRepeatMessage();

    // The notifications the four operations schedule, in their order.
    static Engine::LocalNotification SimpleMessage();
    static Engine::LocalNotification AppIconMessage();
    static Engine::LocalNotification CustomMessage();
    static Engine::LocalNotification LongRepeatMessage();

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Start() override;

private:
    void Send(const Engine::LocalNotification& notification);
};
