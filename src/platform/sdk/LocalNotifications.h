#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/UI.h"
#include "platform/sdk/NotificationSchedule.h"
#include "platform/sdk/NotificationService.h"

namespace Engine {
class DesktopNotifications;
class GameObject;
namespace UI {
class Canvas;
class Image;
class Text;
}  // namespace UI

// The local notification service of the desktop. Notifications fall due on the game's unscaled
// clock while the game runs, and are shown through the desktop's notification service when one
// answers (libnotify), else as a toast at the top of the game's screen: always in headless runs.
// A toast shows the accent colour as its edge, the large icon (else the small one), the title and
// the message for a few seconds, plays the notification's own sound and vibrates; toasts that fall
// due together queue up.
class LocalNotifications : public Component, public NotificationService {
public:
    enum class Delivery { Toast, Desktop };

    float toastSeconds = 4.0f;  // unscaled seconds each toast stays

    LocalNotifications();
    ~LocalNotifications() override;

    void Schedule(const LocalNotification& notification) override;
    void ClearShown() override;
    std::vector<ScheduledNotification> Scheduled() const override;

    Delivery delivery() const { return desktop_ ? Delivery::Desktop : Delivery::Toast; }
    // Delivered since the game started, by either way.
    const std::vector<LocalNotification>& delivered() const { return delivered_; }
    // The toast on screen, or nullptr.
    const LocalNotification* toastShown() const;
    GameObject* toast() const { return toast_.Get(); }
    UI::Image* toastIcon() const { return icon_.Get(); }

    // The files of a resource name: assets/notifications/NAME.svg, sounds/NAME.wav (generated or
    // shipped). Empty for an empty name, a name that is not a plain word, or a missing file.
    static std::filesystem::path IconFile(const std::string& name);
    static std::filesystem::path SoundFile(const std::string& name);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Deliver(const LocalNotification& notification);
    void ShowToast(const LocalNotification& notification);
    void HideToast();
    void BuildToast();

    NotificationSchedule schedule_;
    std::unique_ptr<DesktopNotifications> desktop_;
    std::vector<LocalNotification> delivered_;
    std::deque<LocalNotification> toastQueue_;
    bool toastUp_ = false;
    LocalNotification toastNotification_;
    double toastEnd_ = 0.0;
    Ref<UI::Canvas> canvas_;
    Ref<GameObject> toast_;
    Ref<UI::Image> edge_;
    Ref<UI::Image> icon_;
    Ref<UI::Text> title_;
    Ref<UI::Text> message_;
};

}  // namespace Engine
