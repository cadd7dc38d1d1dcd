// The bot as a workload: 1 000 casts of a casual, greedy player through the real scene, as
// `reeldeep --autoplay 1000` plays them. Its counters give casts and frames per second of wall
// time and the process's peak memory. The baseline plays the same number of frames of the game
// left alone (the bar swinging, nobody tapping), so the ratio is what a played frame (casts, fish
// on the hook, payouts, the bot's own look at the scene) costs against an idle one.
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "RatioReporter.h"
#include "SceneBuilder.h"
#include "autoplay/Autoplay.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"

namespace {

constexpr int64_t kCasts = 1000;
int64_t framesPlayed = 0;  // by the last bot run, for the baseline

double PeakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Bot(benchmark::State& state) {
    for (auto _ : state) {
        AutoplayOptions options;
        options.casts = kCasts;
        const auto start = std::chrono::steady_clock::now();
        const AutoplayRecord record = RunAutoplay(options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / static_cast<double>(record.frames));
        framesPlayed = record.frames;
        state.counters["casts_per_second"] = static_cast<double>(record.casts.size()) / seconds;
        state.counters["frames_per_second"] = static_cast<double>(record.frames) / seconds;
        state.counters["game_hours"] = record.playSeconds / 3600.0;
    }
    state.counters["peak_MiB"] = PeakMebibytes();
}

void IdleFrames(benchmark::State& state) {
    Engine::Log::SetMuted(true);
    for (auto _ : state) {
        Engine::RuntimeOptions options;
        auto runtime = std::make_unique<Engine::Runtime>(options);
        BuildMainScene(runtime->scene());
        const int64_t frames = framesPlayed > 0 ? framesPlayed : 100000;
        const auto start = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; ++i) runtime->Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / static_cast<double>(frames));
        state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Per frame: the bot's run first, so that the idle baseline plays as many frames.
    benchmark::RegisterBenchmark("Autoplay/1000casts", Bot)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Autoplay/idle-frames", IdleFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    return RunWithRatios(argc, argv, {{"Autoplay/1000casts", "Autoplay/idle-frames"}});
}
