// Start-up of the game binary, from exec to the end of a run of one frame, as a player's start
// feels it: the process, the scene and the rasterising of every sprite on the first frame.
//
//   Startup/headless-screenshot/warm   --headless --frames 1 --screenshot, the sprite cache filled
//   Startup/headless-screenshot/cold   the same with an empty sprite cache
//   Startup/headless                   --headless --frames 1: nothing drawn, the baseline of both
//   Startup/window/warm, /cold         a window showing one frame (needs DISPLAY)
//   BareWindow                         a bare SDL program that opens the same window and shows one
//                                      cleared frame: what any windowed start costs here
//
// The ratios: a screenshot's cost on top of a headless start, cold against warm cache, and the
// window start against a bare SDL window.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

fs::path Scratch() {
    static const fs::path folder = fs::temp_directory_path() / ("reeldeep-bench-startup-" + std::to_string(::getpid()));
    return folder;
}

// Runs the program with XDG_CACHE_HOME set to `cache` and waits for it; false when it failed.
bool Run(const std::string& program, std::vector<std::string> args, const fs::path& cache) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> GameArgs(bool window, bool screenshot) {
    std::vector<std::string> args{"--frames", "1", "--data-dir", (Scratch() / "data").string()};
    if (!window) args.push_back("--headless");
    if (screenshot) {
        args.push_back("--screenshot");
        args.push_back((Scratch() / "shot.png").string());
    }
    return args;
}

void Startup(benchmark::State& state, bool window, bool screenshot, bool warm) {
    const fs::path warmCache = Scratch() / "warm-cache";
    if (warm && !Run(REELDEEP_BINARY, GameArgs(window, true), warmCache)) state.SkipWithError("the game did not run");
    int cold = 0;
    for (auto _ : state) {
        const fs::path cache = warm ? warmCache : Scratch() / ("cold-" + std::to_string(cold++));
        if (!Run(REELDEEP_BINARY, GameArgs(window, screenshot), cache)) state.SkipWithError("the game did not run");
        if (!warm) {
            state.PauseTiming();
            fs::remove_all(cache);
            state.ResumeTiming();
        }
    }
}

void BareWindow(benchmark::State& state) {
    for (auto _ : state)
        if (!Run(REELDEEP_BARE_WINDOW, {}, Scratch())) state.SkipWithError("the bare window did not open");
}

}  // namespace

int main(int argc, char** argv) {
    const auto add = [](const char* name, auto&&... args) {
        benchmark::RegisterBenchmark(name, Startup, args...)->Unit(benchmark::kMillisecond)->Iterations(10);
    };
    add("Startup/headless", false, false, true);
    add("Startup/headless-screenshot/warm", false, true, true);
    add("Startup/headless-screenshot/cold", false, true, false);
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Startup/headless-screenshot/warm/iterations:10", "Startup/headless/iterations:10"},
        {"Startup/headless-screenshot/cold/iterations:10", "Startup/headless-screenshot/warm/iterations:10"}};
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        add("Startup/window/warm", true, false, true);
        add("Startup/window/cold", true, false, false);
        benchmark::RegisterBenchmark("BareWindow", BareWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
        pairs.push_back({"Startup/window/warm/iterations:10", "BareWindow/iterations:10"});
        pairs.push_back({"Startup/window/cold/iterations:10", "Startup/window/warm/iterations:10"});
    }
    const int result = RunWithRatios(argc, argv, std::move(pairs));
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
    return result;
}
