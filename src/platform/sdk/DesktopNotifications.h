#pragma once

#include <memory>
#include <string>

#include "platform/sdk/LocalNotification.h"

namespace Engine {

// Notifications on the desktop through its notification service (the freedesktop.org one, over
// libnotify): title, message, the small icon as the notification's icon, the large one as its
// image, the sound file as a hint for servers that play one. A server has no accent colours,
// lights or vibration; those are left out.
class DesktopNotifications {
public:
    // Connects to the session's notification service; nullptr when no session bus or no service
    // answers. `serverName` receives the service's name when given.
    static std::unique_ptr<DesktopNotifications> Connect(std::string* serverName = nullptr);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Paths are absolute files, or empty for none. A notification of an id still on screen is
    // replaced. False when the service refused it.
    bool Show(const LocalNotification& notification, const std::string& smallIcon, const std::string& largeIcon,
              const std::string& soundFile);
    // Closes every notification this process has shown.
    void CloseShown();
    int shownCount() const;

private:
    struct Impl;
    explicit DesktopNotifications(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
