#include <gtest/gtest.h>


#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "support/Picture.h"
#include "support/Process.h"

namespace {

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("reeldeep-bin-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ProcessResult Game(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (folder / "data").string()});
        return RunProcess(REELDEEP_BINARY, args);
    }

    std::filesystem::path folder;
};

TEST_F(GameBinaryTest, AHeadlessRunOfSomeFramesEndsWell) {
    const ProcessResult run = Game({"--headless", "--frames", "120"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "save.db")) << "quitting normally saves";
}

TEST_F(GameBinaryTest, AScreenshotIsAPictureOfTheGame) {
    const auto png = folder / "shot.png";
    const ProcessResult run = Game({"--headless", "--frames", "10", "--screenshot", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const Picture picture(png);
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    std::set<int> colours;
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16) {
            const Picture::Rgb c = picture.At(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u) << "sky, shore and water, not one flat colour";
}

TEST_F(GameBinaryTest, ABadOptionExitsWithTwoAndOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-3"}, "--seed"},
        {{"--screenshot", "shot.bmp"}, "--screenshot"},
        {{"--headless=yes"}, "--headless"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunProcess(REELDEEP_BINARY, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(GameBinaryTest, HelpListsTheOptions) {
    const ProcessResult run = RunProcess(REELDEEP_BINARY, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--dev", "--data-dir", "--screenshot"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace

namespace {

TEST_F(GameBinaryTest, AScriptedTapCastsAndTheStateDumpSaysWhereTheHookIs) {
    const auto script = folder / "cast.txt";
    std::ofstream(script) << "# cast once\n1.0 tap 540 1200\n";
    struct Case {
        const char* frames;
        const char* state;
    };
    for (const Case& c : {Case{"150", "throwing"}, Case{"400", "caughting"}, Case{"1200", "idle"}}) {
        const ProcessResult run = Game({"--headless", "--frames", c.frames, "--input", script.string(), "--dump-state"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto state = nlohmann::json::parse(run.out);
        EXPECT_EQ(state["hook_state"], c.state) << c.frames;
        EXPECT_EQ(state["frames"], std::stoi(c.frames));
        EXPECT_EQ(state["depth"], -30.0);
        EXPECT_LE(state["hook_y"].get<double>(), 0.0);
        for (const char* field : {"casts", "hook_y"}) EXPECT_TRUE(state.contains(field)) << field;
    }
    // Each run above played on the same save: three casts stored.
    const ProcessResult last = Game({"--headless", "--frames", "1", "--dump-state"});
    EXPECT_EQ(nlohmann::json::parse(last.out)["casts"], 3);
}

TEST_F(GameBinaryTest, AMalformedInputScriptExitsWithTwoNamingTheLine) {
    const auto script = folder / "bad.txt";
    std::ofstream(script) << "1.0 tap 540 1200\n2.0 hop 1 2\n";
    const ProcessResult run = Game({"--headless", "--frames", "10", "--input", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Enter presses whatever the topmost panel offers: the collect of the offline bar, then (once the
// plain button shows) the collect of the catch.
TEST_F(GameBinaryTest, AClockOffsetPlaysAnAbsenceAndTheDumpCountsEachPayout) {
    const ProcessResult first = Game({"--headless", "--frames", "200"});
    ASSERT_EQ(first.exitCode, 0) << first.err;

    const ProcessResult away = Game({"--headless", "--frames", "60", "--clock-offset", "1230", "--dump-state"});
    ASSERT_EQ(away.exitCode, 0) << away.err;
    const auto waiting = nlohmann::json::parse(away.out);
    EXPECT_EQ(waiting["offline_pending"], 20 * waiting["values"]["earn"].get<int>()) << "20 whole minutes";
    EXPECT_EQ(waiting["payouts"]["offline"]["count"], 0);

    const auto script = folder / "collect.txt";
    std::ofstream(script) << "1.0 key enter\n";
    const ProcessResult back = Game({"--headless", "--frames", "120", "--clock-offset", "1230", "--input",
                                     script.string(), "--dump-state"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const auto paid = nlohmann::json::parse(back.out);
    EXPECT_EQ(paid["offline_pending"], 0);
    EXPECT_EQ(paid["payouts"]["offline"]["count"], 1);
    EXPECT_EQ(paid["payouts"]["offline"]["coins"], waiting["offline_pending"]) << "the bar was left open: paid again";
    EXPECT_EQ(paid["money"], waiting["offline_pending"]);
    for (const char* way : {"plain", "x2", "x3"}) EXPECT_EQ(paid["payouts"][way]["count"], 0) << way;
}

}  // namespace
