/*
 * Builds four fixed local notifications and passes them to the notification service. The static
 * builders share one helper that fills in the common fields, and each send method hands its
 * builder's result to Send. The builders need neither an instance nor a service, so a notification
 * can be examined without being scheduled.
 */
#include "publisher/Notifier.h"

#include <array>

#include "platform/sdk/NotificationService.h"

namespace {

// The accent starts with red and has blue third. Delay and repeat share a type, as do the four
// strings, so swapped arguments would still compile; a repeat of 0 is what the one-time messages
// pass.
Engine::LocalNotification Make(int id, int64_t delayMs, int64_t repeatMs, const char* title, const char* message,
                               std::array<uint8_t, 4> accent, const char* largeIcon, const char* sound) {
    Engine::LocalNotification n;
    n.id = id;
    n.delayMs = delayMs;
    n.repeatMs = repeatMs;
    n.title = title;
    n.message = message;
    for (size_t i = 0; i < accent.size(); ++i) n.accent[i] = accent[i];
    n.largeIcon = largeIcon;
    n.sound = sound;
    n.smallIcon = "notify_icon_small";
    n.channel = "default";
    n.withSound = n.withVibration = n.withLights = true;
    return n;
}

constexpr int64_t kTenSeconds = 10'000;
constexpr int64_t kTenMinutes = 600'000;
constexpr int64_t kThirtyMinutes = 1'800'000;

}  // namespace

Engine::LocalNotification Notifier::SimpleMessage() {
    return Make(1, kTenSeconds, 0, "title1", "message1", {255, 0, 0, 255}, "", "");
}

Engine::LocalNotification Notifier::AppIconMessage() {
    return Make(2, kTenSeconds, 0, "title3", "message3", {0, 0, 255, 255}, "app_icon", "");
}

Engine::LocalNotification Notifier::CustomMessage() {
    return Make(3, kTenSeconds, 0, "title3", "message3", {0, 0, 255, 255}, "notify_icon_big", "boing");
}

Engine::LocalNotification Notifier::LongRepeatMessage() {
    return Make(4, kTenMinutes, kThirtyMinutes, "title_repeat_long", "message_repeat_long", {255, 255, 255, 255}, "",
                "");
}

// Declares the service as a needed link, though the methods below also tolerate its absence.
void Notifier::DeclareLinks(Engine::Wiring& wiring) const { wiring.Need("notifications", notifications); }

void Notifier::Start() {
    if (notifications) notifications->ClearShown();
}

// Without a service the notification is dropped, with no log and no error to the caller.
void Notifier::Send(const Engine::LocalNotification& notification) {
    if (notifications) notifications->Schedule(notification);
}

void Notifier::SendSimpleMessage() { Send(SimpleMessage()); }
void Notifier::SendAppIconMessage() { Send(AppIconMessage()); }
void Notifier::SendCustomMessage() { Send(CustomMessage()); }
void Notifier::SendLongRepeatMessage() { Send(LongRepeatMessage()); }
