// The browser build has no desktop notification service (libnotify needs a session bus): Connect
// answers nullptr and LocalNotifications shows every notification as its in-game toast.
#include "platform/sdk/DesktopNotifications.h"

namespace Engine {

struct DesktopNotifications::Impl {};

DesktopNotifications::DesktopNotifications(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DesktopNotifications::~DesktopNotifications() = default;

std::unique_ptr<DesktopNotifications> DesktopNotifications::Connect(std::string*) { return nullptr; }

bool DesktopNotifications::Show(const LocalNotification&, const std::string&, const std::string&, const std::string&) {
    return false;
}

void DesktopNotifications::CloseShown() {}

int DesktopNotifications::shownCount() const { return 0; }

}  // namespace Engine
