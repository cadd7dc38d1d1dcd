/*
 * Opens the developer menu in a freshly built game scene, clicks its service buttons and checks
 * how the local notification, social and rate-us services respond. A test goes from a button label
 * through Press to the scene, steps frames or game time, then reads the service's own state. The
 * fixture holds the scene, so notifications scheduled by one test are not left over for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DevelopmentMenu.h"
#include "platform/input/Input.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/scene/Time.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/RateUsDialog.h"
#include "support/GameScene.h"

using namespace Engine;

namespace {

class ServicesMenuTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves this helper alone, not the calling test, which goes on to its
    // own checks with the failure recorded.
    void Press(const std::string& label) {
        s.Press(Key::F1);
        UI::Button* button = s.parts.devMenu->ButtonOf(label);
        ASSERT_NE(button, nullptr) << label;
        ASSERT_TRUE(s.Click(*button)) << label;
    }
    std::vector<int> Waiting() const {
        std::vector<int> ids;
        for (const ScheduledNotification& n : s.parts.notifications->Scheduled()) ids.push_back(n.id);
        return ids;
    }
    GameScene s;
};

TEST_F(ServicesMenuTest, TheFourNotificationButtonsScheduleTheirNotificationsAndOneShowsAsAToast) {
    for (const char* label : {"SendSimpleMessage", "SendAppIconMessage", "SendCustomMessage", "SendLongRepeatMessage"})
        Press(label);
    EXPECT_EQ(Waiting(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.notifications->toastShown() != nullptr; }, 11.0));
    EXPECT_EQ(s.parts.notifications->toastShown()->id, 1);
    EXPECT_TRUE(s.parts.notifications->toast()->activeInHierarchy());
    // Ids 1 to 3 must leave the schedule within 2 more seconds while 4 stays, which gives three
    // deliveries.
    ASSERT_TRUE(s.RunUntil([&] { return Waiting() == std::vector<int>{4}; }, 2.0)) << "the three short ones are due";
    EXPECT_EQ(s.parts.notifications->delivered().size(), 3u);
}

TEST_F(ServicesMenuTest, TheSocialSheetPausesTheGameUntilItIsClosed) {
    Press("ShowSocialSheet");
    s.game.Frames(1);
    EXPECT_TRUE(s.parts.socialSdk->isShowingOverlay());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(s.Click(*s.panel().btnOpenSettings)) << "the sheet covers the game";
    s.Press(Key::Escape);
    s.game.Frames(1);
    EXPECT_FALSE(s.parts.socialSdk->isShowingOverlay());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // A time scale of 1 does not by itself show that the pause hold was given back, so the arbiter
    // is asked too.
    EXPECT_FALSE(PauseArbiter::IsHeld());
}

TEST_F(ServicesMenuTest, TheRateUsButtonOpensTheDialog) {
    Press("OpenRateUs");
    EXPECT_TRUE(s.parts.rateUs->isOpen());
    s.Press(Key::Escape);
    EXPECT_FALSE(s.parts.rateUs->isOpen());
}

}  // namespace
