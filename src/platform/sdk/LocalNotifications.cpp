/*
 * Delivers the game's own notifications while it runs. Schedule hands them to a schedule, from
 * which Update takes those that are due and offers each to the desktop service if Awake connected
 * to one. Without a service, or when it refuses, the notification joins a queue of toasts. Update
 * shows these one at a time on a single card that is built on first use and refilled for each
 * toast.
 */
#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopNotifications.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UI.h"

namespace Engine {
namespace {

// Above the game and its dialogs: a notification comes from outside the game.
constexpr int kToastOrder = 9500;
constexpr size_t kMaxResourceName = 64;

// A resource name is a plain word: it must not walk out of its folder.
bool IsResourceName(const std::string& name) {
    // Dots and slashes are not in the allowed set, so "../save" and "icon.svg" are both refused;
    // the caller adds folder and extension. The letters are compared directly, which keeps the
    // result independent of the locale.
    return !name.empty() && name.size() <= kMaxResourceName && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Gives an empty path for anything but a regular file, a folder included. The error-code overloads
// make a failed lookup count as a missing file rather than throw.
std::filesystem::path ExistingFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? std::filesystem::absolute(file, error).lexically_normal()
                                                        : std::filesystem::path();
}

// A desktop session with a message bus is what a notification service needs; without one the
// toast is the only way, and no connection is tried.
bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // For a runtime directory /run/user/1000 this looks for /run/user/1000/bus. A lookup that
    // fails counts as no bus.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace

// Constructor and destructor are defined here because the header only declares
// DesktopNotifications, and the unique_ptr needs the complete type to delete it.
LocalNotifications::LocalNotifications() = default;
LocalNotifications::~LocalNotifications() = default;

std::filesystem::path LocalNotifications::IconFile(const std::string& name) {
    if (!IsResourceName(name)) return {};
    return ExistingFile(Assets::Path("notifications/" + name + ".svg"));
}

std::filesystem::path LocalNotifications::SoundFile(const std::string& name) {
    if (!IsResourceName(name)) return {};
    const std::string relative = "sounds/" + name + ".wav";
    // A generated sound wins over a shipped one of the same name; the shipped file is used when
    // there is no generated folder or no such file in it.
    if (const std::filesystem::path made = Assets::GeneratedRoot(); !made.empty())
        if (std::filesystem::path file = ExistingFile(made / relative); !file.empty()) return file;
    return ExistingFile(Assets::Path(relative));
}

void LocalNotifications::Awake() {
#ifdef __EMSCRIPTEN__
    // A page has no desktop notification service to reach.
    Log::Info("LocalNotifications: desktop notifications are not available in the browser; notifications show in the game");
    return;
#endif
    // Returning here leaves `desktop_` null, and that alone selects the toast in Deliver and
    // delivery().
    if (Device::isHeadless() || !HasSessionBus()) return;
    std::string server;
    desktop_ = DesktopNotifications::Connect(&server);
    if (desktop_)
        Log::Info("LocalNotifications: notifications go to the desktop's notification service " + server);
    else
        Log::Info("LocalNotifications: no desktop notification service answers; notifications show in the game");
}

// Lets go of the desktop service when the component is destroyed in the scene, without waiting for
// the C++ destructor.
void LocalNotifications::OnDestroy() { desktop_.reset(); }

void LocalNotifications::Schedule(const LocalNotification& notification) {
    // Must be the same clock that Update passes to TakeDue. Being unscaled, it runs on while the
    // game's time scale is 0.
    schedule_.Add(notification, Time::unscaledTime());
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() const { return schedule_.Entries(); }

// Clears what is up or waiting to be shown. The schedule is left alone, so notifications not yet
// due still come.
void LocalNotifications::ClearShown() {
    if (desktop_) desktop_->CloseShown();
    toastQueue_.clear();
    HideToast();
}

// Points into this component: the next toast overwrites what it refers to, so copy it to keep it.
const LocalNotification* LocalNotifications::toastShown() const { return toastUp_ ? &toastNotification_ : nullptr; }

void LocalNotifications::Deliver(const LocalNotification& notification) {
    // Recorded once, before the way is chosen, so a refusal by the desktop does not count twice. A
    // toast still waiting in the queue is therefore already listed.
    delivered_.push_back(notification);
    if (desktop_) {
        const std::string small = IconFile(notification.smallIcon).string();
        const std::string large = IconFile(notification.largeIcon).string();
        const std::string sound = SoundFile(notification.sound).string();
        // A refusal sends only this notification to the toasts; the connection is kept and the
        // next one tries the desktop again.
        if (desktop_->Show(notification, small, large, sound)) return;
        Log::Warning("LocalNotifications: the desktop's notification service refused a notification; it shows in the game");
    }
    toastQueue_.push_back(notification);
}

void LocalNotifications::BuildToast() {
    // One card serves all toasts, so ShowToast has to set everything on it that differs between
    // notifications.
    if (canvas_) return;
    Scene& s = scene();
    UI::Canvas* canvas = UI::CreateCanvas(s, "Notifications Canvas", kToastOrder);
    canvas_ = canvas;
    UI::Rect* card = UI::CreateElement(s, "Toast", *canvas, UI::Anchors::Top(), {0, -170}, {1000, 240});
    auto* back = card->gameObject().AddComponent<UI::Image>();
    back->SetColor(Color::FromRgba8(250, 250, 252, 245));
    // A notification is not a button: taps go on to the game beneath.
    back->SetRaycastTarget(false);
    UI::Rect* edge = UI::CreateElement(s, "Accent", *card, UI::Anchors::Left(), {12, 0}, {24, 240});
    edge_ = edge->gameObject().AddComponent<UI::Image>();
    edge_->SetRaycastTarget(false);
    UI::Rect* icon = UI::CreateElement(s, "Icon", *card, UI::Anchors::Left(), {120, 0}, {150, 150});
    icon_ = icon->gameObject().AddComponent<UI::Image>();
    icon_->SetPreserveAspect(true);
    icon_->SetRaycastTarget(false);
    auto* app = UI::Create<UI::Text>(s, "App", *card, UI::Anchors::TopLeft(), {560, -36}, {760, 50});
    app->SetFontSize(34);
    app->SetColor(Color::FromRgba8(120, 126, 140));
    app->SetAlignment(UI::TextAnchor::MiddleLeft);
    app->SetText("Reel Deep \u00b7 now");
    auto* title = UI::Create<UI::Text>(s, "Title", *card, UI::Anchors::TopLeft(), {560, -100}, {760, 70});
    title->SetFontSize(50);
    title->SetBold(true);
    title->SetColor(Color::FromRgba8(30, 34, 48));
    title->SetAlignment(UI::TextAnchor::MiddleLeft);
    title_ = title;
    auto* message = UI::Create<UI::Text>(s, "Message", *card, UI::Anchors::TopLeft(), {560, -172}, {760, 70});
    message->SetFontSize(44);
    message->SetColor(Color::FromRgba8(70, 76, 92));
    message->SetAlignment(UI::TextAnchor::MiddleLeft);
    message_ = message;
    card->gameObject().SetActive(false);
    toast_ = &card->gameObject();
}

void LocalNotifications::ShowToast(const LocalNotification& notification) {
    BuildToast();
    toastUp_ = true;
    // A copy of its own, as toastShown() hands out its address for as long as the toast is up.
    toastNotification_ = notification;
    toastEnd_ = Time::unscaledTime() + toastSeconds;
    if (edge_) {
        const uint8_t* c = notification.accent;
        edge_->SetColor(Color::FromRgba8(c[0], c[1], c[2], c[3]));
    }
    if (icon_) {
        // The large icon first, then the small one; with neither file the picture is hidden.
        std::filesystem::path file = IconFile(notification.largeIcon);
        if (file.empty()) file = IconFile(notification.smallIcon);
        icon_->SetSprite(file.empty() ? Sprite() : Sprite(file.string()));
        // Set both ways, because an earlier toast without an icon may have left the picture
        // switched off.
        icon_->gameObject().SetActive(!file.empty());
    }
    if (title_) title_->SetText(notification.title);
    if (message_) message_->SetText(notification.message);
    if (toast_) toast_->SetActive(true);
    // Needs both the flag and an existing file: a notification with `withSound` set but no sound
    // of its own stays silent.
    if (notification.withSound)
        if (const std::filesystem::path sound = SoundFile(notification.sound); !sound.empty())
            SoundPlayer::PlayOneShot(AudioClip::Load(sound.string()));
    if (notification.withVibration) Device::Vibrate();
}

void LocalNotifications::HideToast() {
    // Clearing this is also what lets Update bring up the next toast in the queue.
    toastUp_ = false;
    if (toast_) toast_->SetActive(false);
}

void LocalNotifications::Update() {
    // Delivery, expiry and the next toast run in this order so that all can happen in one frame.
    // Two toasts due at second 10, each staying 4 seconds: the first shows at once, and the frame
    // that reaches 14 hides it and shows the second.
    for (const LocalNotification& due : schedule_.TakeDue(Time::unscaledTime())) Deliver(due);
    if (toastUp_ && Time::unscaledTime() >= toastEnd_) HideToast();
    if (!toastUp_ && !toastQueue_.empty()) {
        // Copied before pop_front, which would leave a reference dangling.
        const LocalNotification next = toastQueue_.front();
        toastQueue_.pop_front();
        ShowToast(next);
    }
}

}  // namespace Engine
