#include "RatioReporter.h"

#include <unistd.h>

#include <cstdio>

#include "platform/Log.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            nanosPerIteration_[run.benchmark_name()] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& [engine, baseline] : pairs_) {
        auto a = nanosPerIteration_.find(engine);
        auto b = nanosPerIteration_.find(baseline);
        if (a == nanosPerIteration_.end() || b == nanosPerIteration_.end() || b->second <= 0.0) continue;
        std::printf("ratio %s / %s = %.2f (%.0f ns vs %.0f ns per iteration)\n", engine.c_str(), baseline.c_str(),
                    a->second / b->second, a->second, b->second);
    }
}

int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    Engine::Log::SetMuted(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colours only on a terminal, so that the ratio lines stay plain for scripts reading them.
    RatioReporter reporter(std::move(pairs), isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
