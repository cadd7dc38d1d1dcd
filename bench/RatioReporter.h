#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the usual console table, then one line per pair: "<a> / <b> = ratio" of real time per
// iteration (the median of the repetitions for a repeated benchmark), so that the cost of the engine
// path is read against its bare baseline at a glance.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<std::pair<std::string, std::string>> pairs, OutputOptions options)
        : ConsoleReporter(options), pairs_(std::move(pairs)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> nanosPerIteration_;
};

// Runs every registered benchmark with RatioReporter; the body of each bench program's main.
int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs);
