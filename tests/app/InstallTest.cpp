#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "CommandLine.h"
#include "support/Picture.h"
#include "support/Process.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// This build installed into a temporary prefix once per test program, as `cmake --install` puts it
// on a player's machine, and the installed game run from folders that have nothing to do with the
// checkout.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = fs::temp_directory_path() / ("reeldeep-install-" + std::to_string(::getpid()));
        fs::remove_all(prefix_);
        install_ = RunProcess(REELDEEP_CMAKE, {"--install", REELDEEP_BUILD_TREE, "--prefix", prefix_.string()});
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    void SetUp() override {
        ASSERT_EQ(install_.exitCode, 0) << install_.out << install_.err;
        folder = FreshTestFolder("reeldeep-installed");
        fs::create_directories(folder / "cwd");
    }
    void TearDown() override { fs::remove_all(folder); }

    static fs::path Installed(const std::string& relative) { return prefix_ / relative; }

    // `binary` run in a folder of its own with only the environment given here of the game's own
    // variables: REELDEEP_ASSETS only when `assets` is set, the state folder (log) in the test's folder.
    ProcessResult Play(const fs::path& binary, std::vector<std::string> args, const std::string& assets = {}) {
        std::vector<std::string> command{"-C", (folder / "cwd").string(), "-u", "REELDEEP_ASSETS",
                                         "XDG_STATE_HOME=" + (folder / "state").string()};
        if (!assets.empty()) command.push_back("REELDEEP_ASSETS=" + assets);
        command.push_back(binary.string());
        command.insert(command.end(), {"--data-dir", (folder / "data").string()});
        command.insert(command.end(), args.begin(), args.end());
        return RunProcess("/usr/bin/env", command);
    }

    fs::path folder;

private:
    static inline fs::path prefix_;
    static inline ProcessResult install_;
};

TEST_F(InstallTest, TheInstalledGamePlaysAScriptedCastFromAnotherFolderAndLeavesALog) {
    std::ofstream(folder / "cwd/cast.txt") << "1.0 tap 540 1200\n";
    const ProcessResult run =
        Play(Installed("bin/reeldeep"), {"--headless", "--frames", "400", "--consent", "agree", "--input", "cast.txt",
                                         "--dump-state"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["hook_state"], "caughting");
    EXPECT_EQ(state["casts"], 1);
    EXPECT_GT(state["fish_in_water"].get<int>(), 0);

    const std::string log = ReadTextFile(folder / "state/reel-deep/reeldeep.log");
    EXPECT_NE(log.find("Reel Deep "), std::string::npos) << log;
    EXPECT_NE(log.find("CatchCount: 1"), std::string::npos) << log;
    // Every sound, picture and language file came from the installed folder.
    EXPECT_EQ(log.find("warning: "), std::string::npos) << log;
    EXPECT_EQ(log.find("error: "), std::string::npos) << log;
}

TEST_F(InstallTest, TheLauncherEntryAndTheMetainfoPassTheirValidators) {
    struct Tool {
        const char* program;
        std::vector<std::string> args;
    };
    const Tool tools[] = {
        {"/usr/bin/desktop-file-validate", {Installed("share/applications/com.reeldeep.fishing.desktop").string()}},
        {"/usr/bin/appstreamcli", {"validate", "--no-net", "--pedantic", Installed("share/metainfo/com.reeldeep.fishing.metainfo.xml").string()}},
    };
    int ran = 0;
    for (const Tool& tool : tools) {
        if (!fs::exists(tool.program)) continue;
        ++ran;
        const ProcessResult check = RunProcess(tool.program, tool.args);
        EXPECT_EQ(check.exitCode, 0) << tool.program << "\n" << check.out << check.err;
    }
    if (ran == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed (scripts/setup --test)";
}

TEST_F(InstallTest, TheIconsTheManualAndTheVersionAreInstalled) {
    EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/com.reeldeep.fishing.svg")));
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        const Picture icon(Installed("share/icons/hicolor/" + dimension + "/apps/com.reeldeep.fishing.png"));
        ASSERT_TRUE(icon.loaded()) << dimension;
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
    }

    const std::string manual = ReadTextFile(Installed("share/man/man6/reeldeep.6"));
    for (const OptionHelp& option : CommandLineOptions()) {
        std::string typed;
        for (const char c : option.name) typed += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(".TP\n\\fB" + typed + "\\fR"), std::string::npos) << option.name << " is missing from the manual";
    }

    // The one version, as the binary, the manual and the metainfo tell it.
    const ProcessResult version = RunProcess(Installed("bin/reeldeep").string(), {"--version"});
    ASSERT_EQ(version.exitCode, 0);
    std::smatch said;
    const std::string out = version.out;
    ASSERT_TRUE(std::regex_match(out, said, std::regex("reeldeep ([0-9]+\\.[0-9]+\\.[0-9]+)\n"))) << out;
    EXPECT_NE(manual.find("\"Reel Deep " + said[1].str() + "\""), std::string::npos);
    EXPECT_NE(ReadTextFile(Installed("share/metainfo/com.reeldeep.fishing.metainfo.xml")).find("<release version=\"" + said[1].str() + "\""),
              std::string::npos);
}

// An installed binary looks beside itself first, then at $REELDEEP_ASSETS; one with neither says
// so in one line and does not start.
TEST_F(InstallTest, TheAssetsFolderIsFoundBesideTheBinaryThenThroughTheEnvironmentElseOneLine) {
    const fs::path shared = Installed("share/reel-deep");
    // A copy whose fish file is broken: a run that took it would stop with a content error.
    fs::copy(shared, folder / "broken", fs::copy_options::recursive);
    std::ofstream(folder / "broken/config/fish.json", std::ios::trunc) << "{";
    fs::create_directories(folder / "lone/bin");
    fs::copy_file(Installed("bin/reeldeep"), folder / "lone/bin/reeldeep");
    const fs::path lone = folder / "lone/bin/reeldeep";

    struct Case {
        const char* what;
        fs::path binary;
        std::string assets;
        int status;
        std::string line;  // the whole of stderr, when the start fails
    };
    const Case cases[] = {
        {"beside the binary, over the environment", Installed("bin/reeldeep"), (folder / "broken").string(), 0, ""},
        {"the environment", lone, shared.string(), 0, ""},
        {"neither", lone, "", 1,
         "reeldeep: no assets folder holds config/MainConfig.json: tried " + (folder / "lone/share/reel-deep").string() +
             " (beside the binary); REELDEEP_ASSETS is not set\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Play(c.binary, {"--headless", "--frames", "30"}, c.assets);
        EXPECT_EQ(run.exitCode, c.status) << c.what << "\n" << run.err;
        if (!c.line.empty()) {
            EXPECT_EQ(run.err, c.line) << c.what;
        }
    }
}

}  // namespace
