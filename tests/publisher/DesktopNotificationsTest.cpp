/*
 * Runs the game's notifications against a private dbus-daemon and a helper notification service,
 * both child processes, and checks what the helper receives. The fixture puts the daemon's address
 * into DBUS_SESSION_BUS_ADDRESS, then starts the helper and waits for its "ready" line before the
 * test body runs. The test schedules messages through LocalNotifications, steps one frame, and
 * reads back the helper's tab-separated report lines. The order daemon, environment, helper, game
 * matters, because each step needs the one before it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BackgroundProcess.h"
#include "HeadlessGame.h"
#include "TestFiles.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalNotifications.h"
#include "publisher/Notifier.h"

using namespace Engine;

namespace {

// Empty fields in the middle are kept, but a trailing tab adds none: "a\t\tb" gives three fields,
// "a\t" gives one.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// `program` as found on PATH; empty when it is not there.
std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // A string cannot be built from a null pointer, so an unset PATH becomes an empty list and the
    // loop does not run.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// A message bus of the test's own, with a stand-in notification service on it; the test process
// talks to it as a desktop session's game would.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("reeldeep-dbus");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the daemon reads it.
        std::ofstream(folder_ / "bus.conf") << "<busconfig><type>session</type><listen>unix:path=" << (folder_ / "bus").string()
                                            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                               "<allow own=\"*\"/></policy></busconfig>";
        const std::string daemon = OnPath("dbus-daemon");
        // A failed ASSERT leaves SetUp and skips the test body, but TearDown still runs, so it has
        // to cope with processes that were not started.
        ASSERT_FALSE(daemon.empty()) << "dbus-daemon is installed by scripts/setup --test";
        // --nofork keeps the daemon in the process started here, so bus_ refers to the daemon
        // itself. --print-address=1 makes it write its address to standard output, where the next
        // step reads it.
        bus_ = std::make_unique<BackgroundProcess>(
            daemon, std::vector<std::string>{"--config-file=" + (folder_ / "bus.conf").string(), "--nofork",
                                                    "--print-address=1"});
        const std::string address = bus_->ReadLine();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) oldAddress_ = old;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        server_ = std::make_unique<BackgroundProcess>(REELDEEP_NOTIFICATION_SERVER, std::vector<std::string>{});
        // Waiting for this line keeps the game from looking for the service before it is on the
        // bus.
        ASSERT_EQ(server_->ReadLine(), "ready");
    }
    void TearDown() override {
        // The helper goes before the bus it is connected to, and both go before the folder that
        // holds the bus socket and its configuration.
        server_.reset();
        bus_.reset();
        if (oldAddress_.empty())
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    // Empty means there is no earlier value to restore, and TearDown then removes the variable.
    std::string oldAddress_;
    std::unique_ptr<BackgroundProcess> bus_;
    std::unique_ptr<BackgroundProcess> server_;
};

TEST_F(DesktopNotificationsTest, ADueNotificationGoesToTheDesktopsServiceWithItsIconsAndSound) {
    HeadlessGame game;
    LocalNotifications* service = nullptr;
    {
        // A windowed game looks for the desktop's service as it starts.
        Device::SetHeadless(false);
        service = game.scene().CreateObject("Notifications")->AddComponent<LocalNotifications>();
        Device::SetHeadless(true);
    }
    ASSERT_EQ(service->delivery(), LocalNotifications::Delivery::Desktop);

    LocalNotification custom = Notifier::CustomMessage();
    // With no delay both messages are due in the single frame below. They are scheduled custom
    // first, which is the order the report lines are read in.
    custom.delayMs = 0;
    service->Schedule(custom);
    LocalNotification simple = Notifier::SimpleMessage();
    simple.delayMs = 0;
    service->Schedule(simple);
    game.Frames(1);
    EXPECT_EQ(service->toastShown(), nullptr) << "no toast when the desktop shows it";

    const std::vector<std::string> first = Fields(server_->ReadLine());
    // An ASSERT, because the checks below index up to field 6.
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0], "notify");
    EXPECT_EQ(first[1], "Reel Deep");
    EXPECT_NE(first[3].find("notify_icon_small.svg"), std::string::npos) << first[3];
    EXPECT_EQ(first[4], "title3");
    EXPECT_EQ(first[5], "message3");
    // The slash right after the equals sign requires an absolute path; the sound file below is
    // held to the same.
    EXPECT_NE(first[6].find("image-path=/"), std::string::npos) << first[6];
    EXPECT_NE(first[6].find("notify_icon_big.svg"), std::string::npos) << first[6];
    EXPECT_NE(first[6].find("sound-file=/"), std::string::npos) << first[6];
    EXPECT_NE(first[6].find("boing.wav"), std::string::npos) << first[6];
    EXPECT_NE(first[6].find("desktop-entry=com.reeldeep.fishing"), std::string::npos) << first[6];

    const std::vector<std::string> second = Fields(server_->ReadLine());
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(second[4], "title1");
    EXPECT_EQ(second[6].find("image-path"), std::string::npos) << "no large icon: none is sent";
    EXPECT_EQ(second[6].find("sound-file"), std::string::npos) << "no sound of its own";

    service->ClearShown();
    std::vector<std::string> closed{server_->ReadLine(), server_->ReadLine()};
    // The two close reports may come in either order, so they are sorted before the comparison.
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(closed, (std::vector<std::string>{"close\t1", "close\t2"}));
}

}  // namespace
