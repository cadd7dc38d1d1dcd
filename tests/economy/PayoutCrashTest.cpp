#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/scene/Time.h"
#include "support/Process.h"
#include "support/GameScene.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// The game is killed with SIGKILL right after a collect, or after playing a while; the next start
// finds every coin the collect credited, and no absence for the time spent playing.
TEST(PayoutCrashTest, AKilledGameRestartsWithItsLastPayoutAndNoFalseAbsence) {
    struct Case {
        const char* scenario;
        std::chrono::seconds restartClock;  // where the wall clock stands at the restart
    };
    const Case cases[] = {
        {"collect-catch", 0s},
        {"collect-offline", 0s},
        // The helper's clock ran 90 s ahead while it played; 100 s is ten seconds after its end.
        {"play-90s", 100s},
    };
    struct ClockGuard {
        ~ClockGuard() { Time::SetWallClockOffset(0s); }
    } clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("reeldeep-crash-" + std::to_string(::getpid()) + "-" + c.scenario);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        int64_t credited = -1;
        {
            HelperProcess helper({"game", folder.string(), c.scenario});
            const auto line = helper.ReadLine();
            ASSERT_TRUE(line.has_value()) << "the helper ended before its report";
            ASSERT_EQ(line->rfind("balance ", 0), 0u) << *line;
            credited = std::stoll(line->substr(8));
            ASSERT_TRUE(helper.KillAndReap());
        }
        Time::SetWallClockOffset(c.restartClock);
        {
            GameScene s{{.start = false, .scriptedAds = true, .saveFolder = folder}};
            s.Start();
            EXPECT_EQ(s.bait().Earnings(), credited) << "the coins of the last collect";
            EXPECT_FALSE(s.offline().collectEarningBar->activeSelf()) << "no offline payout for time spent playing";
        }
        Time::SetWallClockOffset(0s);
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
