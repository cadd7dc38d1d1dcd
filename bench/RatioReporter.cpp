/*
 * Collects the time per iteration of each finished benchmark under its name and, once all have
 * run, divides the times of the paired names. RunWithRatios drives this: the library calls
 * ReportRuns as results arrive and Finalize at the end. Pairs are matched by exact name, so both
 * sides must be spelled as the library reports them, apart from the repeats suffix.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/Log.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // The adjusted time is in the run's own unit: 2.5 in microseconds becomes 2.5 / 1e6 * 1e9
        // = 2500 ns.
        const double nanos = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            nanosPerIteration_[run.benchmark_name()] = nanos;
        } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            // Repeated benchmarks are read by their median, which one disturbed repetition does not move.
            std::string name = run.run_name.str();
            // Turns "X/250/repeats:5" into "X/250", the name the pairs use.
            if (const size_t repeats = name.rfind("/repeats:"); repeats != std::string::npos) name.erase(repeats);
            nanosPerIteration_[name] = nanos;
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const auto& [engine, baseline] : pairs_) {
        auto a = nanosPerIteration_.find(engine);
        auto b = nanosPerIteration_.find(baseline);
        // A benchmark left out by a filter has no entry, so its pair prints no line; a zero
        // baseline is skipped to avoid dividing by it.
        if (a == nanosPerIteration_.end() || b == nanosPerIteration_.end() || b->second <= 0.0) continue;
        std::printf("ratio %s / %s = %.2f (%.0f ns vs %.0f ns per iteration)\n", engine.c_str(), baseline.c_str(),
                    a->second / b->second, a->second, b->second);
    }
}

int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    Engine::Log::SetMuted(true);
    // Initialize removes the flags it knows from argv, so whatever remains is unrecognized and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colours only on a terminal, so that the ratio lines stay plain for scripts reading them.
    RatioReporter reporter(std::move(pairs), isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
