// Start-up of the game binary as a player's start feels it: the process, the scene and the
// rasterising of every sprite on the first frame. A window start is timed from exec to the first
// frame shown (the line the window backend logs then); a headless one to its end.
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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

using Clock = std::chrono::steady_clock;

// Runs the program with XDG_CACHE_HOME set to `cache` and waits for it. Returns the seconds from
// the spawn to the line `mark` on its stderr (to its exit when `mark` is empty or never comes); a
// negative number when it failed. The window's remembered place and the log go to a state folder
// of the benchmark's own, so a window the player left full-screen does not time another start.
double Run(const std::string& program, std::vector<std::string> args, const fs::path& cache, const std::string& mark = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0 && std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    env.push_back("XDG_STATE_HOME=" + (Scratch() / "state").string());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int err[2];
    if (pipe(err) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        return -1.0;
    }
    std::optional<Clock::time_point> marked;
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
        if (marked || mark.empty()) continue;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(mark) != std::string::npos) marked = Clock::now();
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const Clock::time_point end = marked.value_or(Clock::now());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(end - start).count();
}

// What the window backend logs once its first frame is on the screen (the bare program prints it too).
const std::string kFirstFrameLine = "first frame shown";

std::vector<std::string> GameArgs(bool window, bool screenshot) {
    std::vector<std::string> args{"--frames", "1", "--data-dir", (Scratch() / "data").string()};
    if (!window) args.push_back("--headless");
    if (screenshot) {
        args.push_back("--screenshot");
        args.push_back((Scratch() / "shot.png").string());
    }
    return args;
}

// Cold means the game's own sprite cache is empty; the rest of the cache folder (Mesa keeps its
// compiled shaders there) stays warm in both, so the pair shows what the sprite cache saves.
// A window run is timed to its first frame shown, a headless one to its end (when the screenshot is
// written); the time is set by hand, so what a run does after its mark does not count.
void Startup(benchmark::State& state, bool window, bool screenshot, bool warm) {
    const fs::path cache = Scratch() / "cache";
    if (Run(REELDEEP_BINARY, GameArgs(window, true), cache) < 0.0) state.SkipWithError("the game did not run");
    for (auto _ : state) {
        if (!warm) fs::remove_all(cache / "reel-deep");
        const double seconds = Run(REELDEEP_BINARY, GameArgs(window, screenshot), cache, window ? kFirstFrameLine : "");
        if (seconds < 0.0) state.SkipWithError("the game did not run");
        state.SetIterationTime(seconds);
    }
}

void BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = Run(REELDEEP_BARE_WINDOW, {}, Scratch(), kFirstFrameLine);
        if (seconds < 0.0) state.SkipWithError("the bare window did not open");
        state.SetIterationTime(seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto add = [](const char* name, auto&&... args) {
        benchmark::RegisterBenchmark(name, Startup, args...)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
    };
    add("Startup/headless", false, false, true);
    add("Startup/headless-screenshot/warm", false, true, true);
    add("Startup/headless-screenshot/cold", false, true, false);
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Startup/headless-screenshot/warm/iterations:10/manual_time", "Startup/headless/iterations:10/manual_time"},
        {"Startup/headless-screenshot/cold/iterations:10/manual_time", "Startup/headless-screenshot/warm/iterations:10/manual_time"}};
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        add("Startup/window/warm", true, false, true);
        add("Startup/window/cold", true, false, false);
        benchmark::RegisterBenchmark("BareWindow", BareWindow)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
        pairs.push_back({"Startup/window/warm/iterations:10/manual_time", "BareWindow/iterations:10/manual_time"});
        pairs.push_back({"Startup/window/cold/iterations:10/manual_time", "Startup/window/warm/iterations:10/manual_time"});
    }
    const int result = RunWithRatios(argc, argv, std::move(pairs));
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
    return result;
}
