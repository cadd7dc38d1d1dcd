/*
 * Runs the built game as a separate process and judges it from outside: exit status, standard
 * output and error, the screenshot and the save it leaves. Status 0 is a normal end, 2 a refused
 * option or input file, and 1 a start that failed because no language loads. Runs made through
 * Game share the test's data folder, so a later run continues from the save of an earlier one; the
 * tests of casts and payouts build on that, and the order of their runs matters. The state dump is
 * JSON on standard output.
 */
#include <gtest/gtest.h>


#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/storage/Assets.h"
#include "support/Picture.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace {

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("reeldeep-bin");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Puts --data-dir in front of the test's own arguments, so that the run saves inside the
    // folder. The data outlives the run but not the test, which is how several calls in one test
    // share a save.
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
    // Every 16th pixel each way gives 34 x 60 = 2040 samples. Each colour is packed into one
    // number so that the set counts distinct ones; a blank picture would give 1.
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
        // Called without Game, so the arguments are exactly those of the case. The single newline
        // checked below rules out a usage text after the message.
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
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the game starts.
    std::ofstream(script) << "# cast once\n1.0 tap 540 1200\n";
    struct Case {
        const char* frames;
        const char* state;
    };
    // The same tap at 1.0 s is looked at after three run lengths. Each run is a new process with a
    // cast of its own, cut off by --frames while throwing, while catching, or once the hook is
    // back.
    for (const Case& c : {Case{"150", "throwing"}, Case{"400", "caughting"}, Case{"1200", "idle"}}) {
        // A player who answered the consent popup before: nothing covers the casting control.
        const ProcessResult run = Game({"--headless", "--frames", c.frames, "--consent", "agree", "--input", script.string(),
                                        "--dump-state"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // parse takes the whole output and throws on text beside the JSON, so the game may print
        // nothing else to standard output here.
        const auto state = nlohmann::json::parse(run.out);
        EXPECT_EQ(state["hook_state"], c.state) << c.frames;
        EXPECT_EQ(state["frames"], std::stoi(c.frames));
        EXPECT_EQ(state["depth"], -30.0);
        EXPECT_LE(state["hook_y"].get<double>(), 0.0);
        for (const char* field : {"casts", "hook_y"}) EXPECT_TRUE(state.contains(field)) << field;
    }
    // Each run above played on the same save: three casts stored.
    const ProcessResult last = Game({"--headless", "--frames", "1", "--dump-state"});
    // A single frame without a script adds no cast, so this reads the stored count.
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
    // Leaves the save from which the next runs reckon the absence. Consent is answered here once;
    // the later runs pass no --consent.
    const ProcessResult first = Game({"--headless", "--frames", "200", "--consent", "agree"});
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // 1230 s are 20.5 minutes and only whole ones earn, hence 20 times the earn value. Nothing is
    // collected in this run, so the offline payout count stays 0.
    const ProcessResult away = Game({"--headless", "--frames", "60", "--clock-offset", "1230", "--dump-state"});
    ASSERT_EQ(away.exitCode, 0) << away.err;
    const auto waiting = nlohmann::json::parse(away.out);
    EXPECT_EQ(waiting["offline_pending"], 20 * waiting["values"]["earn"].get<int>()) << "20 whole minutes";
    EXPECT_EQ(waiting["payouts"]["offline"]["count"], 0);

    const auto script = folder / "collect.txt";
    std::ofstream(script) << "1.0 key enter\n";
    // The same offset again makes the same amount due, and the Enter at 1.0 s collects it.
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

namespace {

// Files named on the command line are read only when they are regular files of a sane size, and a
// script may ask for at most a day of play: anything else is a bad option, status 2 and one line.
TEST_F(GameBinaryTest, InputAndSettingsThatAreNoFilesOrAskTooMuchAreRefusedWithTwo) {
    const auto fifo = folder / "pipe";
    // Opening a pipe for reading normally blocks until a writer opens it, so a game that opened it
    // before checking its type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = folder / "huge.txt";
    // 2 << 20 is 2097152 bytes, twice the limit.
    std::ofstream(huge) << std::string(2u << 20, '#');
    // Writes a script into the test's folder and returns its path. It is called while the table
    // below is being filled, so all scripts exist before the first game starts.
    auto script = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    struct Case {
        std::vector<std::string> args;
        std::string line;  // how the one line begins, after "reeldeep: "
    };
    const Case cases[] = {
        {{"--input", folder.string()}, "option '--input' cannot read '" + folder.string() + "': not a regular file"},
        {{"--input", "/dev/zero"}, "option '--input' cannot read '/dev/zero': not a regular file"},
        {{"--input", fifo.string()}, "option '--input' cannot read '" + fifo.string() + "': not a regular file"},
        {{"--input", huge.string()}, "option '--input' cannot read '" + huge.string() + "': larger than 1048576 bytes"},
        {{"--input", (folder / "none.txt").string()}, "option '--input' cannot read '" + (folder / "none.txt").string() + "': missing"},
        {{"--input", script("long.txt", "1 drag 10 10 20 20 1e300\n")}, "--input " + (folder / "long.txt").string() +
                                                                          " line 1: the drag must end within 86400 seconds"},
        {{"--input", script("fuzzed.txt", "0 tap 1 1\n0 drag 0 0 9 9 8100190\n")},
         "--input " + (folder / "fuzzed.txt").string() + " line 2: the drag must end within 86400 seconds"},
        {{"--input", script("days.txt", "0 drag 0 0 9 9 50000\n1 drag 0 0 9 9 50000\n")},
         "--input " + (folder / "days.txt").string() + " line 2: the drags of a script may last 86400 seconds together"},
        {{"--input", script("late.txt", "86401 tap 1 1\n")},
         "--input " + (folder / "late.txt").string() + " line 1: the time must be from 0 to 86400 seconds"},
        {{"--settings", "/dev/urandom"}, "option '--settings' cannot read '/dev/urandom': not a regular file"},
        {{"--settings", folder.string()}, "option '--settings' cannot read '" + folder.string() + "': not a regular file"},
        {{"--settings", fifo.string()}, "option '--settings' cannot read '" + fifo.string() + "': not a regular file"},
        {{"--settings", huge.string()}, "option '--settings' cannot read '" + huge.string() + "': larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        // Only five frames, so that a file accepted by mistake ends the run soon with another
        // status and fails the check, instead of playing on.
        std::vector<std::string> args{"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult run = Game(args);
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(run.err.rfind("reeldeep: " + c.line, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The game over a copy of the assets folder whose language files the test breaks.
class LanguageFilesBinaryTest : public GameBinaryTest {
protected:
    // The base goes first, for it sets folder. The tests break the copy, and the real assets stay
    // as they are.
    void SetUp() override {
        GameBinaryTest::SetUp();
        std::filesystem::copy(Engine::Assets::Root(), folder / "assets", std::filesystem::copy_options::recursive);
    }
    // env sets REELDEEP_ASSETS for this one process and leaves the test's own environment alone.
    // The binary has to come after the variable, so Game cannot be used and --data-dir is given
    // here.
    ProcessResult Play() {
        return RunProcess("/usr/bin/env", {"REELDEEP_ASSETS=" + (folder / "assets").string(), REELDEEP_BINARY, "--headless",
                                           "--frames", "30", "--lang", "English", "--data-dir", (folder / "data").string()});
    }
    std::filesystem::path Language(const char* name) { return folder / "assets/Localization" / (std::string(name) + ".csv"); }
};

TEST_F(LanguageFilesBinaryTest, AMissingOrBrokenEnglishIsLoggedAndAnotherLanguagePlays) {
    std::filesystem::remove(Language("English"));
    ProcessResult run = Play();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("error: Localization: the language file Localization/English.csv is missing\n"), std::string::npos)
        << run.err;

    // A directory takes the name of the file removed above, so the path exists but is no readable
    // file: a different error from a missing one.
    std::filesystem::create_directory(Language("English"));
    run = Play();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Localization/English.csv (not a regular file)"), std::string::npos) << run.err;
}

TEST_F(LanguageFilesBinaryTest, WithoutAnyLanguageThatLoadsTheGameDoesNotStart) {
    // Every file is cut down to its header and has no texts left, so there is no other language to
    // fall back on.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "assets/Localization"))
        std::ofstream(entry.path(), std::ios::trunc) << "KEY,TEXT\n";
    const ProcessResult run = Play();
    EXPECT_EQ(run.exitCode, 1);
    // Other messages may come before it, so only the last line is compared.
    EXPECT_EQ(LastLineOf(run.err), "reeldeep: Localization: no language file of the assets folder loads") << run.err;
}

}  // namespace
