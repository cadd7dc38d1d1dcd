#include <gtest/gtest.h>

#include "CommandLine.h"
#include "InputScript.h"

namespace {

TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    CommandLine cli;
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed=18446744073709551615", "--dev",
                                            "--data-dir", "/tmp/x", "--screenshot=a.png", "--lang", "Russian",
                                            "--input", "play.txt", "--clock-offset=-180", "--offline"},
                                           cli);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(cli.headless);
    EXPECT_EQ(cli.frames, 120);
    EXPECT_EQ(cli.seed, UINT64_MAX);
    EXPECT_TRUE(cli.dev);
    EXPECT_EQ(cli.dataDir, "/tmp/x");
    EXPECT_EQ(cli.screenshot, "a.png");
    EXPECT_EQ(cli.language, "Russian");
    EXPECT_EQ(cli.inputFile, "play.txt");
    EXPECT_EQ(cli.clockOffset, -180);
    EXPECT_TRUE(cli.offline);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"}, {"--frames", "12x"}, {"--frames", "99999999999999999999"}, {"--seed", ""},
        {"--data-dir", ""}, {"--screenshot", ".png"}, {"--dev=1"}, {"-x"}, {"headless"},
        {"--clock-offset", "1.5"}, {"--clock-offset", "99999999999"}, {"--offline=yes"},
    };
    for (const auto& args : bad) {
        CommandLine cli;
        EXPECT_FALSE(ParseCommandLine(args, cli).ok) << args[0];
    }
}

TEST(InputScriptTest, TurnsLinesIntoTimedEventsOnTheScreen) {
    const InputScriptResult r = ParseInputScript(
        "# a cast, then a steer\n"
        "1.5 tap 540 960\n"
        "\n"
        "  4 drag 100 1500 980 1500 0.5   # sweep\n"
        "9 key space\n",
        540, 960);
    ASSERT_TRUE(r.ok) << r.error;
    using Kind = Engine::ScriptedInput::Kind;
    ASSERT_GE(r.events.size(), 6u);
    EXPECT_EQ(r.events[0].kind, Kind::PointerDown);
    EXPECT_DOUBLE_EQ(r.events[0].time, 1.5);
    EXPECT_FLOAT_EQ(r.events[0].position.x, 270.0f) << "reference 1080 wide → 540 pixels";
    EXPECT_FLOAT_EQ(r.events[0].position.y, 480.0f);
    EXPECT_EQ(r.events[1].kind, Kind::PointerUp);

    const auto& dragUp = r.events[r.events.size() - 3];
    EXPECT_EQ(dragUp.kind, Kind::PointerUp);
    EXPECT_FLOAT_EQ(dragUp.position.x, 490.0f);
    EXPECT_EQ(r.events[r.events.size() - 2].kind, Kind::KeyDown);
    EXPECT_EQ(r.events.back().kind, Kind::KeyUp);
}

TEST(InputScriptTest, AMalformedLineIsNamedByItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 tap 10\n", "line 1"},
        {"# ok\n2 tap 1 2\nsoon tap 1 2\n", "line 3"},
        {"1 swipe 1 2\n", "line 1"},
        {"1 key warp\n", "line 1"},
        {"1 drag 1 2 3 4 0\n", "line 1"},
        {"-1 tap 1 2\n", "line 1"},
        {"1 tap 1 2 3\n", "line 1"},
    };
    for (const auto& [text, line] : cases) {
        const InputScriptResult r = ParseInputScript(text, 540, 960);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.error.rfind(line, 0), 0u) << r.error;
    }
}

}  // namespace
