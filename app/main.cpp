#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "InputScript.h"
#include "SceneBuilder.h"
#include "StateDump.h"
#include "autoplay/AutoplayCommand.h"
#include "platform/base/LogFile.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/RegularFile.h"
#include "platform/runtime/QuitSignals.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Assets.h"
#include "platform/storage/UserFolders.h"
#include "platform/storage/Settings.h"
#include "platform/scene/Time.h"
#include "platform/network/Downloads.h"
#include "publisher/OruUnifiedControl.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserLoop.h"
#include "platform/web/BrowserPage.h"
#endif

namespace {

using Engine::RegularFile;

// A line on stderr that a player's log file keeps too.
int Fail(const std::string& line, int status) {
    std::fprintf(stderr, "reeldeep: %s\n", line.c_str());
    Engine::LogFile::Append("error: ", line);
    return status;
}

// This run's log file in the player's state folder, headed with the version and the date.
void OpenLogFile() {
    const std::filesystem::path folder = Engine::UserFolders::State();
    if (folder.empty()) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char date[32] = "";
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    const std::string header = std::string("Reel Deep ") + Engine::Device::version() + ", run of " + date;
    if (Engine::LogFile::Open(folder / "reeldeep.log", header)) Engine::LogFile::WriteLastLineOnFatalSignals();
}

// One line naming the option, its file and what is wrong with it.
int RefuseFile(const char* option, const std::string& file, RegularFile::Status status, size_t maxBytes) {
    std::fprintf(stderr, "reeldeep: option '%s' cannot read '%s': %s\n", option, file.c_str(),
                 RegularFile::Describe(status, maxBytes).c_str());
    return 2;
}

// The last frame's screenshot and the state dump, when asked for.
int EndOfRun(Engine::Runtime& runtime, const SceneParts& parts, const CommandLine& cli) {
    if (!cli.screenshot.empty() && !runtime.Screenshot(cli.screenshot)) return 1;
    if (cli.dumpState) std::printf("%s\n", DumpState(runtime, parts).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cli;
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cli);
    if (!parsed.ok) {
        std::fprintf(stderr, "reeldeep: %s\n", parsed.error.c_str());
        return 2;
    }
    if (cli.help) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (cli.version) {
        std::printf("reeldeep %s\n", Engine::Device::version());
        return 0;
    }
    std::string script;
    if (!cli.inputFile.empty()) {
        const RegularFile::Status status = RegularFile::Read(cli.inputFile, kMaxScriptBytes, script);
        if (status != RegularFile::Status::Read) return RefuseFile("--input", cli.inputFile, status, kMaxScriptBytes);
    }
    if (!cli.settingsFile.empty()) {
        // A missing file only turns the publisher's services off (the settings say so in the log);
        // a folder, a device or a huge file is a mistake on the command line.
        std::string settings;
        const RegularFile::Status status = RegularFile::Read(cli.settingsFile, Engine::Settings::kMaxBytes, settings);
        if (status != RegularFile::Status::Read && status != RegularFile::Status::Missing)
            return RefuseFile("--settings", cli.settingsFile, status, Engine::Settings::kMaxBytes);
    }

    // From here on Ctrl-C and SIGTERM end the run as closing the window does.
    Engine::QuitSignals::Install();
    OpenLogFile();
    if (!Engine::Assets::Located()) return Fail(Engine::Assets::WhyNotLocated(), 1);
    Engine::LogFile::Append("", "assets from " + Engine::Assets::Root().string());

    try {
        if (cli.dev) Engine::Device::SetDevelopmentBuild(true);
        if (!cli.language.empty()) Engine::DeviceLanguage::SetOverride(cli.language);
        if (!cli.settingsFile.empty()) Engine::Settings::SetFile(cli.settingsFile);
        Engine::LocalAdsSdk::fillRateOverride = cli.adsFillRate;
        Engine::LocalAdsSdk::loadLatencyOverride = cli.adsLatency;
        Engine::Time::SetWallClockOffset(std::chrono::seconds(cli.clockOffset));
        Engine::Downloads::SetOffline(cli.offline);
        if (cli.autoplay) return RunAutoplayCommand(cli);
        Engine::RuntimeOptions options;
        options.headless = cli.headless;
        options.seed = cli.seedGiven ? cli.seed : 1;
        options.dataDir = cli.dataDir.empty() ? Engine::Preferences::DefaultDataDir() : std::filesystem::path(cli.dataDir);
        if (const std::filesystem::path state = Engine::UserFolders::State(); !state.empty())
            options.windowPlacementFile = state / "window.json";

        // A bad script is a bad option: refused before a window opens.
        const InputScriptResult input = ParseInputScript(script, options.width, options.height);
        if (!input.ok) {
            std::fprintf(stderr, "reeldeep: --input %s %s\n", cli.inputFile.c_str(), input.error.c_str());
            return 2;
        }

        auto owned = std::make_unique<Engine::Runtime>(options);
        Engine::Runtime& runtime = *owned;
        // A window may open at another size than asked (the last run's, or one that fits the screen).
        const Engine::Backend& screen = runtime.backend();
        runtime.QueueInput(screen.width() == options.width && screen.height() == options.height
                               ? input.events
                               : ParseInputScript(script, screen.width(), screen.height()).events);
        if (cli.consent) Engine::Preferences::SetInt(OruUnified::OruUnifiedControl::GDPR_PLAYER_PREFS_KEY, *cli.consent);
        const SceneParts parts = BuildMainScene(runtime.scene());
        const int64_t frames = cli.frames ? *cli.frames : (cli.headless ? kDefaultHeadlessFrames : -1);
#ifdef __EMSCRIPTEN__
        // The browser calls the frames from its own loop, after main has returned; the end of the
        // run comes back here.
        Engine::BrowserLoop::SetStateQuery([&runtime, parts] { return DumpState(runtime, parts); });
        Engine::BrowserLoop::Start(std::move(owned), frames, [parts, cli](Engine::Runtime& ended) {
            const int status = EndOfRun(ended, parts, cli);
            if (cli.dumpState) Engine::BrowserPage::ShowState(DumpState(ended, parts));
            return status;
        });
#else
        runtime.Run(frames);
        return EndOfRun(runtime, parts, cli);
#endif
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
    return 0;
}
