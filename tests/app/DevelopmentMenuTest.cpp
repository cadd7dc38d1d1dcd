/*
 * Plays the development menu through a whole GameScene with key presses and clicks, and checks the
 * effect at the other end: the ad counters, the banner and the list of scheduled notifications. F1
 * toggles the menu and a pressed publisher entry closes it, so a test has to know whether the menu
 * is open before it sends the next key. A release build must answer neither to the key nor show
 * the button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DevelopmentMenu.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/scene/Time.h"
#include "ServicesBuilder.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

// True only for a component that exists and whose object and parents are all active, so a release
// build may leave the button out or merely hide it.
bool Shows(const Component* component) { return component && component->gameObject().activeInHierarchy(); }

TEST(DevelopmentMenuTest, F1AndItsButtonOpenItInADevelopmentBuildOnly) {
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release build" : "development build");
        GameScene::Options options;
        options.release = release;
        GameScene s(options);
        DevelopmentMenu& menu = *s.parts.devMenu;
        EXPECT_FALSE(menu.isOpen());
        EXPECT_EQ(Shows(menu.openButton), !release);
        s.Press(Key::F1);
        EXPECT_EQ(menu.isOpen(), !release);
        // The rest needs the open button, whose pointer may be null in a release build.
        if (release) continue;
        s.Press(Key::F1);
        EXPECT_FALSE(menu.isOpen());
        EXPECT_TRUE(s.Click(*menu.openButton));
        EXPECT_TRUE(menu.isOpen());
        s.Press(Key::Escape);
        EXPECT_FALSE(menu.isOpen());
        EXPECT_TRUE(s.Click(*menu.openButton));
        EXPECT_TRUE(s.Click(*menu.closeButton));
        EXPECT_FALSE(menu.isOpen());
    }
}

TEST(DevelopmentMenuTest, ThePublisherButtonsShowAnAdTheBannerAndScheduleATestNotification) {
    GameScene s;
    DevelopmentMenu& menu = *s.parts.devMenu;
    const std::vector<std::string> publisher{"TryADS", "TryShowBanner", "TryHideBanner", "TestNotification"};
    ASSERT_GE(menu.labels().size(), publisher.size());
    EXPECT_EQ(std::vector<std::string>(menu.labels().begin(), menu.labels().begin() + 4), publisher);
    // Expects a closed menu, since F1 toggles it, and leaves it closed for the next call. An
    // unknown label gives a null button, which the && turns into a failed check instead of a
    // crash.
    const auto press = [&](const std::string& label) {
        s.Press(Key::F1);
        UI::Button* button = menu.ButtonOf(label);
        EXPECT_TRUE(button && s.Click(*button)) << label;
        EXPECT_FALSE(menu.isOpen()) << "a press closes the menu, so its effect is seen";
    };

    press("TryADS");
    EXPECT_EQ(s.ads().interstitialsShown, 1);
    EXPECT_TRUE(s.ads().adCanvasGO->activeSelf()) << "a development build's stand-in for the ad";
    s.ads().CloseFakeAd();

    press("TryShowBanner");
    // The banner need not be there at once: frames run until it is visible, for five seconds at
    // most.
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.adsSdk->isBannerVisible(); }, 5.0));
    EXPECT_EQ(s.ads().bannersShown, 1);
    press("TryHideBanner");
    EXPECT_FALSE(s.parts.adsSdk->isBannerVisible());

    // Read before the press, so the frames spent on the key and the click come on top of the
    // minute; the half second of tolerance covers them.
    const double now = Time::unscaledTime();
    press("TestNotification");
    const std::vector<ScheduledNotification> waiting = s.parts.notifications->Scheduled();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].id, ServicesBuilder::kTestNotificationId);
    EXPECT_NEAR(waiting[0].due, now + 60.0, 0.5) << "one minute";
}

TEST(DevelopmentMenuTest, AFeatureAddsItsOwnButtonBelowTheOthers) {
    GameScene s;
    DevelopmentMenu& menu = *s.parts.devMenu;
    int ran = 0;
    UI::Button* added = menu.AddButton("TryRateUs", [&ran] { ++ran; });
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(menu.labels().back(), "TryRateUs");
    EXPECT_EQ(menu.ButtonOf("TryRateUs"), added);
    EXPECT_EQ(menu.ButtonOf("nothing"), nullptr);
    s.Press(Key::F1);
    // Screen y grows downward here, so the greater value is the lower row.
    const float above = UI::FrameOnScreen(menu.ButtonOf("TestNotification")->gameObject()).ScreenRect().center().y;
    const float below = UI::FrameOnScreen(added->gameObject()).ScreenRect().center().y;
    EXPECT_GT(below, above + 20.0f) << "one row further down";
    EXPECT_TRUE(s.Click(*added));
    EXPECT_EQ(ran, 1);
}

}  // namespace
