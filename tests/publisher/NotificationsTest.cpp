/*
 * Exercises local notifications at three levels. First come the values the Notifier builds and the
 * names it refers to, then a NotificationSchedule fed hand-picked times in seconds, and last the
 * LocalNotifications service in a headless scene. There a Notifier sends to the service, game
 * frames move the unscaled clock, and the service delivers what has come due as a toast. The scene
 * tests depend on frames being run: nothing is expected on screen until the frame that reaches the
 * due time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/NotificationSchedule.h"
#include "publisher/Notifier.h"

using namespace Engine;

namespace {

// Joins the four channels into one string such as "255,0,0,255", so a single comparison covers the
// whole colour and a failure prints it readably.
std::string Accent(const LocalNotification& n) {
    return std::to_string(n.accent[0]) + "," + std::to_string(n.accent[1]) + "," + std::to_string(n.accent[2]) + "," +
           std::to_string(n.accent[3]);
}

TEST(NotifierTest, TheFourOperationsScheduleTheirOwnNotifications) {
    struct Case {
        // Points to the static builder under test, so each row pairs one builder with the values
        // it must return.
        LocalNotification (*make)();
        int id;
        int64_t delayMs, repeatMs;
        const char *title, *message, *accent, *largeIcon, *sound;
    };
    const Case cases[] = {
        {&Notifier::SimpleMessage, 1, 10'000, 0, "title1", "message1", "255,0,0,255", "", ""},
        {&Notifier::AppIconMessage, 2, 10'000, 0, "title3", "message3", "0,0,255,255", "app_icon", ""},
        {&Notifier::CustomMessage, 3, 10'000, 0, "title3", "message3", "0,0,255,255", "notify_icon_big", "boing"},
        {&Notifier::LongRepeatMessage, 4, 600'000, 1'800'000, "title_repeat_long", "message_repeat_long",
         "255,255,255,255", "", ""},
    };
    for (const Case& c : cases) {
        const LocalNotification n = c.make();
        // Two rows share the title "title3", so the trace alone does not tell them apart; the
        // message or the id does.
        SCOPED_TRACE(n.title);
        EXPECT_EQ(n.id, c.id);
        EXPECT_EQ(n.delayMs, c.delayMs);
        EXPECT_EQ(n.repeatMs, c.repeatMs);
        EXPECT_EQ(n.title, c.title);
        EXPECT_EQ(n.message, c.message);
        EXPECT_EQ(Accent(n), c.accent);
        EXPECT_EQ(n.largeIcon, c.largeIcon);
        EXPECT_EQ(n.sound, c.sound);
        EXPECT_EQ(n.smallIcon, "notify_icon_small");
        EXPECT_EQ(n.channel, "default");
        EXPECT_TRUE(n.withSound && n.withVibration && n.withLights);
        // Every resource it names ships with the game.
        for (const std::string& icon : {n.smallIcon, n.largeIcon}) {
            // An empty name means that no icon was asked for, so only names that are set must
            // resolve to a file.
            if (!icon.empty()) {
                EXPECT_FALSE(LocalNotifications::IconFile(icon).empty()) << icon;
            }
        }
        if (!n.sound.empty()) {
            EXPECT_FALSE(LocalNotifications::SoundFile(n.sound).empty()) << n.sound;
        }
    }
}

TEST(NotificationScheduleTest, ARepeatingNotificationComesBackOnItsIntervalAndAJumpShowsItOnce) {
    NotificationSchedule schedule;
    // Delays are in milliseconds and the schedule counts in seconds: 600,000 ms added at 100 s
    // falls due at 700, and the simple message's 10,000 ms at 110.
    schedule.Add(Notifier::LongRepeatMessage(), 100.0);
    schedule.Add(Notifier::SimpleMessage(), 100.0);
    // Entries are ordered by due time and not by when they were added: id 1 went in second but
    // comes first.
    EXPECT_EQ(schedule.Entries().front().id, 1);
    EXPECT_DOUBLE_EQ(schedule.Entries().back().due, 700.0);
    EXPECT_EQ(schedule.TakeDue(109.9).size(), 0u);
    // The due time itself counts as due: 109.9 yields nothing, 110.0 yields the message.
    EXPECT_EQ(schedule.TakeDue(110.0).size(), 1u);
    EXPECT_EQ(schedule.TakeDue(699.9).size(), 0u);
    EXPECT_EQ(schedule.TakeDue(700.0).size(), 1u);
    // The one-shot left the schedule when it was taken; the repeating entry stays and moves on to
    // 700 + 1800 = 2500.
    ASSERT_EQ(schedule.Entries().size(), 1u);
    EXPECT_DOUBLE_EQ(schedule.Entries()[0].due, 2500.0);
    // Asleep through three showings: one notification, then on the interval again.
    EXPECT_EQ(schedule.TakeDue(2500.0 + 3 * 1800.0 + 5.0).size(), 1u);
    // The jump to 7905 passed 2500, 4300, 6100 and 7900. The next time is 9700, still counted from
    // the old due time, and not 7905 + 1800 = 9705.
    EXPECT_DOUBLE_EQ(schedule.Entries()[0].due, 2500.0 + 4 * 1800.0);
    // The same id again replaces the waiting one.
    schedule.Add(Notifier::LongRepeatMessage(), 9000.0);
    ASSERT_EQ(schedule.Entries().size(), 1u);
    // Adding it again starts from the first delay, 9000 + 600, and the pending 9700 is dropped.
    EXPECT_DOUBLE_EQ(schedule.Entries()[0].due, 9600.0);
}

// Icons and sounds are looked up separately, so a name valid for one is unknown to the other.
// Names that look like paths get the same empty result as unknown ones.
TEST(NotificationResourcesTest, AMissingOrStrayResourceNameMeansNone) {
    struct Case {
        const char* name;
        bool icon, sound;
    };
    const Case cases[] = {
        {"notify_icon_small", true, false}, {"app_icon", true, false}, {"notify_icon_big", true, false},
        {"boing", false, true},             {"", false, false},        {"no_such_icon", false, false},
        {"../settings", false, false},      {"/etc/passwd", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!LocalNotifications::IconFile(c.name).empty(), c.icon) << c.name;
        EXPECT_EQ(!LocalNotifications::SoundFile(c.name).empty(), c.sound) << c.name;
    }
}

// A bare scene with the notification service and a Notifier, one second of game per frame: the
// clock the notifications run on is driven by the frames.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service has to exist before AddNotifier copies its pointer into the new component.
        service = game.scene().CreateObject("Notifications")->AddComponent<LocalNotifications>();
        notifier = AddNotifier();
        // One frame lets this notifier start, which clears what is shown, before a test sends
        // anything.
        game.Frames(1);
    }
    Notifier* AddNotifier() {
        Notifier* n = game.scene().CreateObject("Notifier")->AddComponent<Notifier>();
        // Set before the next frame runs, so the service is in place when the notifier starts.
        n->notifications = service;
        return n;
    }
    // Runs to `seconds` on the unscaled clock.
    void RunTo(double seconds) {
        while (Time::unscaledTime() + 1e-9 < seconds) game.Frames(1);
    }
    // Keeps delivery order and repeats, so a notification shown three times appears three times.
    std::vector<int> DeliveredIds() const {
        std::vector<int> ids;
        for (const LocalNotification& n : service->delivered()) ids.push_back(n.id);
        return ids;
    }

    // Static because it supplies the initializer of the game member. With this frame time,
    // Frames(9) means nine seconds.
    static HeadlessGame::Options OneSecondFrames() {
        HeadlessGame::Options options;
        options.frameTime = 1.0;
        return options;
    }

    HeadlessGame game{OneSecondFrames()};
    // Both pointers refer to components that live in the game's scene; the fixture does not own
    // them.
    LocalNotifications* service = nullptr;
    Notifier* notifier = nullptr;
};

TEST_F(NotificationsTest, TheLongRepeatMessageComesAfterTenMinutesThenEveryHalfHour) {
    ASSERT_EQ(service->delivery(), LocalNotifications::Delivery::Toast) << "headless";
    // Times are measured from the clock's current reading, so the test does not rely on it being
    // zero.
    const double start = Time::unscaledTime();
    notifier->SendLongRepeatMessage();
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].id, 4);
    EXPECT_DOUBLE_EQ(service->Scheduled()[0].due, start + 600.0);
    RunTo(start + 599.0);
    EXPECT_TRUE(service->delivered().empty());
    RunTo(start + 600.0);
    EXPECT_EQ(DeliveredIds(), std::vector<int>{4});
    EXPECT_DOUBLE_EQ(service->Scheduled()[0].due, start + 2400.0);
    RunTo(start + 2399.0);
    EXPECT_EQ(DeliveredIds().size(), 1u);
    RunTo(start + 4200.0);
    EXPECT_EQ(DeliveredIds(), (std::vector<int>{4, 4, 4}));
    // Showings came at 600, 2400 and 4200 seconds after the start, so the next is 4200 + 1800 =
    // 6000.
    EXPECT_DOUBLE_EQ(service->Scheduled()[0].due, start + 6000.0);
}

TEST_F(NotificationsTest, AToastShowsTheNotificationWithItsIconSoundAndColourThenGoes) {
    AudioDevice::ClearHistory();
    // The count is kept outside the fixture, so the test compares it with this starting value.
    const int vibrations = Device::vibrationCount();
    notifier->SendCustomMessage();
    // The delay is ten seconds: nine frames leave the toast one second away, and the tenth brings
    // it.
    game.Frames(9);
    EXPECT_EQ(service->toastShown(), nullptr);
    game.Frames(1);
    ASSERT_NE(service->toastShown(), nullptr);
    EXPECT_EQ(service->toastShown()->id, 3);
    ASSERT_TRUE(service->toast()->activeSelf());
    EXPECT_NE(service->toastIcon()->sprite().path().find("notify_icon_big.svg"), std::string::npos);
    bool boing = false;
    for (const AudioEvent& e : AudioDevice::History())
        boing |= e.kind == AudioEvent::Kind::OneShot && e.clip.find("boing.wav") != std::string::npos;
    EXPECT_TRUE(boing);
    EXPECT_EQ(Device::vibrationCount(), vibrations + 1);
    // The cast drops any fraction, so the extra frame makes sure the full display time has passed:
    // 4.5 would give 4 + 1 = 5 frames.
    game.Frames(static_cast<int>(service->toastSeconds) + 1);
    EXPECT_EQ(service->toastShown(), nullptr);
    EXPECT_FALSE(service->toast()->activeSelf());
}

TEST_F(NotificationsTest, AMissingLargeIconFallsBackToTheSmallOneAndThenToNone) {
    struct Case {
        const char* large;
        const char* small;
        const char* shown;  // "" : no icon
    };
    const Case cases[] = {
        {"missing_picture", "notify_icon_small", "notify_icon_small.svg"},
        {"", "notify_icon_small", "notify_icon_small.svg"},
        {"missing_picture", "missing_too", ""},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large);
        LocalNotification n = Notifier::SimpleMessage();
        // A fresh id per row, 11 to 13, keeps the rows apart, as a schedule replaces a waiting
        // entry that has the same id.
        n.id = ++id;
        // With no delay, the notification is due on the very next frame.
        n.delayMs = 0;
        n.largeIcon = c.large;
        n.smallIcon = c.small;
        // An unknown sound must not keep the toast from showing.
        n.sound = "missing_sound";
        service->Schedule(n);
        game.Frames(1);
        ASSERT_NE(service->toastShown(), nullptr);
        // With neither icon found, the icon's object is switched off while the toast still shows.
        EXPECT_EQ(service->toastIcon()->gameObject().activeSelf(), *c.shown != '\0');
        if (*c.shown) {
            EXPECT_NE(service->toastIcon()->sprite().path().find(c.shown), std::string::npos);
        }
        // Clears this row's toast so that the next one does not have to wait behind it.
        service->ClearShown();
    }
}

TEST_F(NotificationsTest, ANotifierClearsWhatIsShownWhenItStartsAndLeavesTheScheduleAlone) {
    notifier->SendSimpleMessage();
    notifier->SendAppIconMessage();
    // Both messages have a ten-second delay and fall due together, so one is on screen and the
    // other waits its turn.
    RunTo(Time::unscaledTime() + 10.0);
    ASSERT_NE(service->toastShown(), nullptr);
    notifier->SendLongRepeatMessage();
    AddNotifier();
    game.Frames(1);
    EXPECT_EQ(service->toastShown(), nullptr) << "neither the toast on screen";
    game.Frames(1);
    EXPECT_EQ(service->toastShown(), nullptr) << "nor the one waiting behind it";
    // The one left is the long repeat message; the two one-shots left the schedule on delivery.
    EXPECT_EQ(service->Scheduled().size(), 1u);
}

}  // namespace
