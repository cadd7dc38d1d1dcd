/*
 * Shows local notifications through libnotify and keeps one notification object per id. Connect
 * must succeed before there is an instance to use. Show creates or reuses the object for an id,
 * and CloseShown takes them off the screen and forgets them.
 */
#include "platform/sdk/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <map>

namespace Engine {

// Each pointer holds a reference that has to be released with g_object_unref before its entry
// goes.
struct DesktopNotifications::Impl {
    std::map<int, NotifyNotification*> shown;
};

namespace {

constexpr const char* kAppName = "Reel Deep";

void SetHints(NotifyNotification* notification, const LocalNotification& what, const std::string& largeIcon,
              const std::string& soundFile) {
    // A reused notification still carries the hints of its last showing, so an old suppress-sound
    // or image would otherwise stay.
    notify_notification_clear_hints(notification);
    notify_notification_set_hint_string(notification, "desktop-entry", "com.reeldeep.fishing");
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    if (!largeIcon.empty()) notify_notification_set_hint_string(notification, "image-path", largeIcon.c_str());
    if (what.withSound && !soundFile.empty())
        notify_notification_set_hint_string(notification, "sound-file", soundFile.c_str());
    // With sound wanted but no file given, neither sound hint is set and the choice is left to the
    // server.
    if (!what.withSound) notify_notification_set_hint(notification, "suppress-sound", g_variant_new_boolean(TRUE));
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Only releases the objects; closing what is on screen is the job of CloseShown.
DesktopNotifications::~DesktopNotifications() {
    for (auto& [id, notification] : impl_->shown) g_object_unref(notification);
}

std::unique_ptr<DesktopNotifications> DesktopNotifications::Connect(std::string* serverName) {
    // libnotify is initialised once per process, so a second Connect skips that step.
    if (!notify_is_initted() && !notify_init(kAppName)) return nullptr;
    char* name = nullptr;
    char* vendor = nullptr;
    char* version = nullptr;
    char* protocol = nullptr;
    // Asking for the server's details shows whether a service really answers; the returned strings
    // belong to the caller and are freed below.
    if (!notify_get_server_info(&name, &vendor, &version, &protocol)) return nullptr;
    if (serverName && name) *serverName = name;
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(protocol);
    return std::unique_ptr<DesktopNotifications>(new DesktopNotifications(std::make_unique<Impl>()));
}

bool DesktopNotifications::Show(const LocalNotification& what, const std::string& smallIcon,
                                const std::string& largeIcon, const std::string& soundFile) {
    const char* icon = smallIcon.empty() ? nullptr : smallIcon.c_str();
    // A new id gets a null entry here, and the reference lets the new object be stored straight
    // into the map. A known id updates its existing object, which makes the server replace the
    // notification instead of adding another.
    NotifyNotification*& notification = impl_->shown[what.id];
    if (notification)
        notify_notification_update(notification, what.title.c_str(), what.message.c_str(), icon);
    else
        notification = notify_notification_new(what.title.c_str(), what.message.c_str(), icon);
    notify_notification_set_app_name(notification, kAppName);
    notify_notification_set_category(notification, "x-reeldeep.reminder");
    SetHints(notification, what, largeIcon, soundFile);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (error) g_error_free(error);
    return shown;
}

void DesktopNotifications::CloseShown() {
    for (auto& [id, notification] : impl_->shown) {
        // A failed close is ignored, but its error must still be freed.
        GError* error = nullptr;
        notify_notification_close(notification, &error);
        if (error) g_error_free(error);
        g_object_unref(notification);
    }
    impl_->shown.clear();
}

int DesktopNotifications::shownCount() const { return static_cast<int>(impl_->shown.size()); }

}  // namespace Engine
