/*
 * Starts the game binary headless several times and compares the consent and online fields of its
 * JSON state dump. The runs share one data folder, emptied before the test, so an answer stored by
 * one run is what the next one starts with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TestFiles.h"

namespace {

class StartupBinaryTest : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder("reeldeep-startup-bin"); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    nlohmann::json State(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (folder / "data").string(), "--headless", "--dump-state"});
        const ProcessResult run = RunProcess(REELDEEP_BINARY, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0 ? nlohmann::json::parse(run.out) : nlohmann::json::object();
    }

    std::filesystem::path folder;
};

TEST_F(StartupBinaryTest, TheStateDumpSaysTheConsentAnswerAndWhetherThePublisherWasReached) {
    // The consent popup's agree button, tapped once its text (the bundled sample) is there.
    const auto agree = folder / "agree.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before a
    // run reads it.
    std::ofstream(agree) << "1.0 tap 540 1385\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int consent;
        bool online;
    };
    // The order matters: consent is -1 until the third run taps agree, the fourth gets 1 from the
    // data folder without any input, and the last overrides it with 0.
    const Case cases[] = {
        {"a first start", {"--frames", "60"}, -1, true},
        {"offline", {"--frames", "60", "--offline"}, -1, false},
        {"agreed", {"--frames", "120", "--input", agree.string()}, 1, true},
        {"agreed, then offline", {"--frames", "60", "--offline"}, 1, false},
        {"declined on the command line", {"--frames", "30", "--consent", "decline"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json state = State(c.args);
        EXPECT_EQ(state["consent"], c.consent);
        EXPECT_EQ(state["online"], c.online);
    }
}

}  // namespace
