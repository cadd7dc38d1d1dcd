/*
 * Checks the log file by writing lines through Log and reading the files back from a test folder.
 * Opening a log moves the files of earlier runs down one number, and reaching the size cap does
 * the same in the middle of a run, so the tests look at which text ends up under which number. The
 * last tests check that a settings key is masked both in the file and in captured output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/LogFile.h"
#include "platform/storage/Settings.h"
#include "support/TestFiles.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("reeldeep-logfile");
    }
    void TearDown() override {
        // The log is shared by the whole process, so it is closed before its folder is removed and
        // before the next test opens its own.
        LogFile::Close();
        fs::remove_all(folder);
    }

    // Number 0 is the file being written, "reeldeep.log"; higher numbers are older, so File(2) is
    // "reeldeep.log.2".
    fs::path File(int number = 0) const {
        return folder / (number == 0 ? std::string("reeldeep.log") : "reeldeep.log." + std::to_string(number));
    }

    fs::path folder;
};

TEST_F(LogFileTest, EveryLogLineGoesIntoTheFileUnderItsHeaderWithTimeAndLevel) {
    ASSERT_TRUE(LogFile::Open(File(), "Reel Deep 9.9.9, run of today"));
    Log::Info("hook cast to 30 m");
    Log::Warning("no sound card");
    Log::Error("cannot write the screenshot");
    LogFile::Close();
    Log::Info("after the file closed");

    std::istringstream lines(ReadTextFile(File()));
    std::string line;
    const char* expected[] = {"Reel Deep 9.9.9, run of today", "hook cast to 30 m", "warning: no sound card",
                              "error: cannot write the screenshot"};
    for (const char* text : expected) {
        ASSERT_TRUE(std::getline(lines, line)) << text;
        // "HH:MM:SS.mmm " first.
        ASSERT_GE(line.size(), 13u) << line;
        EXPECT_EQ(line[2], ':') << line;
        EXPECT_EQ(line[8], '.') << line;
        EXPECT_EQ(line.substr(13), text);
    }
    // Four lines and no fifth: the message logged after Close must not reach the file.
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_EQ(fs::status(File()).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << "nobody else on the machine reads it";
}

TEST_F(LogFileTest, EachRunStartsAFileAndOnlyTheLastFewAreKept) {
    // At most 1 MiB per file and three files. Run 1 moves to .1 when run 2 opens, to .2 with run
    // 3, and is dropped with run 4; after run 5 the files hold runs 5, 4 and 3.
    const LogFile::Limits limits{1u << 20, 3};
    for (int run = 1; run <= 5; ++run) {
        ASSERT_TRUE(LogFile::Open(File(), "run " + std::to_string(run), limits));
        Log::Info("played in run " + std::to_string(run));
    }
    LogFile::Close();
    EXPECT_NE(ReadTextFile(File(0)).find("run 5"), std::string::npos);
    EXPECT_NE(ReadTextFile(File(1)).find("run 4"), std::string::npos);
    EXPECT_NE(ReadTextFile(File(2)).find("run 3"), std::string::npos);
    EXPECT_FALSE(fs::exists(File(3)));
    EXPECT_FALSE(fs::exists(File(4)));
}

TEST_F(LogFileTest, AFileThatReachesItsCapMovesDownAndTheLogGoesOnInAFreshOne) {
    const LogFile::Limits limits{1000, 3};
    ASSERT_TRUE(LogFile::Open(File(), "a chatty run", limits));
    for (int i = 0; i < 100; ++i) Log::Info("line " + std::to_string(i) + " " + std::string(40, 'x'));
    LogFile::Close();

    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(fs::exists(File(n))) << n;
        EXPECT_LE(fs::file_size(File(n)), 1000u) << n;
    }
    EXPECT_FALSE(fs::exists(File(3))) << "three files at most";
    const std::string newest = ReadTextFile(File(0));
    EXPECT_NE(newest.find("line 99 "), std::string::npos);
    EXPECT_NE(newest.find("the log goes on from reeldeep.log.1"), std::string::npos) << newest;
    EXPECT_EQ(ReadTextFile(File(2)).find("a chatty run"), std::string::npos) << "the oldest part has gone";
}

TEST_F(LogFileTest, ALineLongerThanAWholeFileKeepsItsStart) {
    ASSERT_TRUE(LogFile::Open(File(), "header", {300, 2}));
    // The line alone exceeds the 300-byte cap, so moving to a fresh file cannot make room for it;
    // it has to be cut.
    Log::Info("start " + std::string(1000, 'y'));
    LogFile::Close();
    EXPECT_LE(fs::file_size(File()), 300u);
    EXPECT_NE(ReadTextFile(File()).find("start yyy"), std::string::npos);
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeLeavesTheLogOnStderrOnly) {
    fs::create_directories(folder);
    // A regular file stands where the path needs a folder, so Open has to fail. The temporary
    // stream closes at the end of this statement, which puts the file in place first.
    std::ofstream(folder / "blocker") << "a file where the folder would go";
    EXPECT_FALSE(LogFile::Open(folder / "blocker" / "reeldeep.log", "header"));
    EXPECT_FALSE(LogFile::IsOpen());
    Log::Info("still logged");
}

// The ads SDK key of the settings file never reaches a log line, wherever the line goes and
// whoever writes it.
TEST_F(LogFileTest, TheSdkKeyOfTheSettingsIsHiddenInEveryLine) {
    const std::string key = "Qk" + std::to_string(::getpid()) + "zTn4aW0PdV7sXyLm2bRcE9uJ5hKq1oIgF3eBtY6vN8wUjZpA-_sCrQ0lDxHiMfG7a";
    fs::create_directories(folder);
    std::ofstream(folder / "settings.json") << R"({"ads": {"sdkKey": ")" << key << R"("}})";
    Settings::SetFile(folder / "settings.json");
    ASSERT_EQ(Settings::Root()["ads"]["sdkKey"], key) << "the game still reads it";

    ASSERT_TRUE(LogFile::Open(File(), "header"));
    LogCapture capture;
    Log::Warning("ads: the key " + key + " was refused");
    LogFile::Close();
    // Settings are shared as well: without this, later tests would still point at a file that
    // TearDown deletes.
    Settings::SetFile({});

    const std::string text = ReadTextFile(File());
    EXPECT_EQ(text.find(key), std::string::npos) << text;
    EXPECT_NE(text.find("ads: the key [hidden] was refused"), std::string::npos) << text;
    EXPECT_TRUE(capture.Contains("the key [hidden] was refused"));
    EXPECT_FALSE(capture.Contains(key));
}

TEST_F(LogFileTest, ShortValuesAreNeverTakenForSecrets) {
    // Were three letters accepted as a secret, the "ads" in the line below would be masked and the
    // check would fail.
    Log::AddSecret("ads");
    LogCapture capture;
    Log::Info("ads: shown");
    EXPECT_TRUE(capture.Contains("ads: shown"));
}

}  // namespace
