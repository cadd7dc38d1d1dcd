#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "support/BackgroundProcess.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A headless game that plays on until something ends it, its log in a state folder of its own.
class RunningGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("reeldeep-signal");
        // Space every 0.7 s casts, and collects each catch plainly once its panel shows.
        std::ofstream script(folder / "play.txt");
        for (int i = 0; i < 200; ++i) script << 0.5 + i * 0.7 << " key space\n";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Log() const { return folder / "state/reel-deep/reeldeep.log"; }

    // The game's stderr is dropped: what it logs is in its log file.
    std::unique_ptr<BackgroundProcess> Start() {
        return std::make_unique<BackgroundProcess>(
            "/bin/sh", std::vector<std::string>{"-c", "exec /usr/bin/env \"$@\" 2>/dev/null", "sh",
                                                "XDG_STATE_HOME=" + (folder / "state").string(), REELDEEP_BINARY, "--headless",
                                                "--frames", "100000000", "--data-dir", (folder / "data").string(), "--input",
                                                (folder / "play.txt").string(), "--ads-fill", "0", "--consent", "agree", "--dump-state"});
    }

    // Waits until the log holds `text`; false after `seconds`.
    bool LogShows(const std::string& text, double seconds = 90.0) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadTextFile(Log()).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path folder;
};

// Ctrl-C and a logout end the game as closing its window does: the collect made a moment before is
// in the save, the dump is printed and the status is 0.
TEST_F(RunningGameTest, SigtermAndSigintKeepACollectMadeJustBeforeAndStillPrintTheDump) {
    for (const int signal : {SIGTERM, SIGINT}) {
        fs::remove_all(folder / "data");
        fs::remove_all(folder / "state");
        const std::unique_ptr<BackgroundProcess> game = Start();
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(LogShows("payout of ")) << ReadTextFile(Log());
        ASSERT_TRUE(game->Signal(signal));
        const std::string dump = game->ReadRest(60.0);
        EXPECT_EQ(game->Wait(60.0), 0) << signal;

        const std::string log = ReadTextFile(Log());
        EXPECT_NE(log.find(signal == SIGTERM ? "quitting on SIGTERM" : "quitting on SIGINT"), std::string::npos) << log;
        std::string balance;
        const std::regex payout("payout of [0-9]+ coins: balance ([0-9]+)");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), payout);
             it != std::sregex_iterator(); ++it)
            balance = (*it)[1].str();
        ASSERT_FALSE(balance.empty()) << log;
        ASSERT_FALSE(dump.empty()) << signal;
        EXPECT_EQ(nlohmann::json::parse(dump)["money"], std::stoll(balance)) << "the dump after " << signal;

        const ProcessResult next = RunProcess(REELDEEP_BINARY, {"--headless", "--frames", "1", "--dump-state", "--data-dir",
                                                                (folder / "data").string()});
        ASSERT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(nlohmann::json::parse(next.out)["money"], std::stoll(balance)) << "the next start after " << signal;
    }
}

TEST_F(RunningGameTest, ACrashLeavesALastLineNamingTheSignalInTheLog) {
    const std::unique_ptr<BackgroundProcess> game = Start();
    ASSERT_TRUE(LogShows("Preferences: opened")) << ReadTextFile(Log());
    ASSERT_TRUE(game->Signal(SIGSEGV));
    EXPECT_NE(game->Wait(60.0), 0);
    EXPECT_EQ(LastLineOf(ReadTextFile(Log())), "fatal signal 11 (SIGSEGV): the game stopped");
}

}  // namespace
