#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DevelopmentMenu.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/ui/UI.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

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
    EXPECT_EQ(menu.labels(), (std::vector<std::string>{"TryADS", "TryShowBanner", "TryHideBanner", "TestNotification"}));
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
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.adsSdk->isBannerVisible(); }, 5.0));
    EXPECT_EQ(s.ads().bannersShown, 1);
    press("TryHideBanner");
    EXPECT_FALSE(s.parts.adsSdk->isBannerVisible());

    LogCapture log;
    press("TestNotification");
    EXPECT_EQ(log.Count(LogLevel::Info, "\"Hello!\" would show in 60 s"), 1);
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
    const float above = UI::FrameOnScreen(menu.ButtonOf("TestNotification")->gameObject()).ScreenRect().center().y;
    const float below = UI::FrameOnScreen(added->gameObject()).ScreenRect().center().y;
    EXPECT_GT(below, above + 20.0f) << "one row further down";
    EXPECT_TRUE(s.Click(*added));
    EXPECT_EQ(ran, 1);
}

}  // namespace
