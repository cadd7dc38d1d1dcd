#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SceneBuilder.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Runtime.h"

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

    try {
        if (cli.dev) Engine::Device::SetDevelopmentBuild(true);
        Engine::RuntimeOptions options;
        options.headless = cli.headless;
        options.seed = cli.seedGiven ? cli.seed : 1;
        options.dataDir = cli.dataDir.empty() ? Engine::Preferences::DefaultDataDir() : std::filesystem::path(cli.dataDir);

        Engine::Runtime runtime(options);
        BuildMainScene(runtime.scene());
        const int64_t frames = cli.frames ? *cli.frames : (cli.headless ? kDefaultHeadlessFrames : -1);
        runtime.Run(frames);
        if (!cli.screenshot.empty() && !runtime.Screenshot(cli.screenshot)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reeldeep: %s\n", e.what());
        return 1;
    }
    return 0;
}
