/*
 * Feeds text to two parsers: ParseCommandLine fills a caller's CommandLine from a list of
 * arguments, and ParseInputScript turns a script into timed pointer, key and wheel events for a
 * screen of a given size. Both answer with ok and error, and the tests look at parsed values only
 * after asserting ok. The script refusals compare the start of the message, so a changed limit or
 * wording in the parser must be carried into the tables here.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "InputScript.h"

namespace {

// The seed is 2^64 - 1, the largest unsigned 64-bit number, so parsing it through a signed type
// would fail here.
TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    CommandLine cli;
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--seed=18446744073709551615", "--dev",
                                            "--data-dir", "/tmp/x", "--screenshot=a.png", "--lang", "Russian",
                                            "--input", "play.txt", "--clock-offset=-180", "--offline",
                                            "--consent", "decline"},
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
    EXPECT_EQ(cli.consent, 0);
    CommandLine agreed;
    ASSERT_TRUE(ParseCommandLine({"--consent=agree"}, agreed).ok);
    EXPECT_EQ(agreed.consent, 1);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
    // Each entry is a whole argument list that must fail by itself. Twenty nines overflow even 64
    // bits, while the eleven nines of the clock offset overflow only 32; ".png" has an extension
    // but no name, and "Agree" shows that case matters.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "0"}, {"--frames", "12x"}, {"--frames", "99999999999999999999"}, {"--seed", ""},
        {"--data-dir", ""}, {"--screenshot", ".png"}, {"--dev=1"}, {"-x"}, {"headless"},
        {"--clock-offset", "1.5"}, {"--clock-offset", "99999999999"}, {"--offline=yes"},
        {"--consent", "yes"}, {"--consent", ""}, {"--consent"}, {"--consent", "Agree"},
    };
    for (const auto& args : bad) {
        CommandLine cli;
        EXPECT_FALSE(ParseCommandLine(args, cli).ok) << args[0];
    }
}

TEST(InputScriptTest, TurnsLinesIntoTimedEventsOnTheScreen) {
    // With 1080 canvas units across 540 pixels every coordinate halves, so the tap at 540, 960
    // lands at 270, 480.
    const InputScriptResult r = ParseInputScript(
        "# a cast, then a steer\n"
        "1.5 tap 540 960\n"
        "\n"
        "  4 drag 100 1500 980 1500 0.5   # sweep\n"
        "9 key space\n",
        540, 960);
    ASSERT_TRUE(r.ok) << r.error;
    using Kind = Engine::ScriptedInput::Kind;
    // Tap, drag and key give at least a down and an up each, six in all; the drag's moves come on
    // top, in a number left open. So the later checks count from the end, where the drag lifts at
    // 980 / 2 = 490.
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

TEST(InputScriptTest, AWheelTurnIsOneEventWhereTheMouseIs) {
    const InputScriptResult r = ParseInputScript("2 wheel 540 960 -3\n2.5 wheel 0 0 1.5\n", 540, 960);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].kind, Engine::ScriptedInput::Kind::Wheel);
    EXPECT_FLOAT_EQ(r.events[0].notches, -3.0f);
    EXPECT_FLOAT_EQ(r.events[0].position.x, 270.0f);
    EXPECT_FLOAT_EQ(r.events[1].notches, 1.5f);
    for (const char* bad : {"1 wheel 1 2\n", "1 wheel 1 2 101\n", "1 wheel 1 2 nan\n", "1 wheel 1e9 2 1\n", "1 wheel 1 2 3 4\n"}) {
        const InputScriptResult refused = ParseInputScript(bad, 540, 960);
        EXPECT_FALSE(refused.ok) << bad;
        EXPECT_EQ(refused.error.rfind("line 1", 0), 0u) << refused.error;
    }
}

// A drag is replayed as one move a frame, so what a script asks for is memory: it may ask for a
// day of play, no more.
TEST(InputScriptTest, AScriptMayAskForAtMostADayOfPlay) {
    // 86000 + 401 ends one second past the day. The two drags of 50000 seconds end in time, at
    // 50000 and 50001, but together last 100000. The last script is one byte over 2^20.
    const std::pair<std::string, const char*> refused[] = {
        {"1 drag 1 2 3 4 1e300\n", "line 1: the drag must end within 86400 seconds"},
        {"0 drag 0 0 9 9 8100190\n", "line 1: the drag must end within 86400 seconds"},
        {"86000 drag 1 2 3 4 401\n", "line 1: the drag must end within 86400 seconds"},
        {"0 drag 0 0 9 9 50000\n1 drag 0 0 9 9 50000\n", "line 2: the drags of a script may last 86400 seconds together"},
        {"86400.5 tap 1 2\n", "line 1: the time must be from 0 to 86400 seconds"},
        {"1e300 key space\n", "line 1: the time must be from 0 to 86400 seconds"},
        {"1 tap 1e30 2\n", "line 1: points must lie within 100000 of the canvas origin"},
        {"1 drag 1 2 3 -100001 1\n", "line 1: points must lie within 100000 of the canvas origin"},
        {std::string(100000, '\n') + "1 tap 1 2\n", "line 100001: a script holds at most 100000 lines"},
        {std::string((1u << 20) + 1, '#'), "the script is larger than 1048576 bytes"},
    };
    for (const auto& [text, error] : refused) {
        const InputScriptResult r = ParseInputScript(text, 540, 960);
        EXPECT_FALSE(r.ok) << error;
        // A refused script gives back no events, even when its first line was good, so half a
        // script is not played.
        EXPECT_TRUE(r.events.empty());
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << r.error;
    }
    // The limits themselves are allowed: coordinates of exactly 100000 either way, and a drag that
    // ends at 86000 + 400 = 86400. Its up event follows 0.05 s later, so the last event may lie
    // beyond the day.
    const InputScriptResult edge = ParseInputScript("86399.9 tap 100000 -100000\n86000 drag 1 2 3 4 400\n", 540, 960);
    ASSERT_TRUE(edge.ok) << edge.error;
    EXPECT_NEAR(edge.events.back().time, 86400.05, 1e-6) << "the drag's finger lifts just after the day";
}

}  // namespace
