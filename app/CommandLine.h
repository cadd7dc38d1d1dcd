#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player, a bot or a test asked for on the command line.
struct CommandLine {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    uint64_t seed = 0;
    bool seedGiven = false;
    bool dev = false;
    std::string dataDir;     // empty: the default data folder
    std::string screenshot;  // write the final frame here (PNG)
    std::string inputFile;   // timed input to replay
    bool dumpState = false;  // print the state as JSON when the run ends
    std::string language;    // overrides the device language
    bool help = false;
    bool version = false;
    std::string settingsFile;         // publisher settings instead of assets/settings.json
    std::optional<float> adsFillRate;  // 0..1, overrides the settings' ads fill rate
    std::optional<float> adsLatency;   // seconds, overrides the settings' ad load latency
    int64_t clockOffset = 0;           // seconds the wall clock is shifted by for the whole run
    bool offline = false;              // every download fails as if the network were cut
    // The bot (app/autoplay): casts to play, its policies and sessions, and the report's files.
    std::optional<int64_t> autoplay;
    std::string castTiming = "casual";
    std::string spending = "greedy";
    std::string payouts = "plain";
    bool noSteering = false;
    int sessions = 0;
    double sessionSeconds = 0.0;
    double awaySeconds = 0.0;
    std::vector<std::string> reports;  // FILE.csv, FILE.png
    std::optional<int> consent;        // 1 agree, 0 decline: the consent answer stored before the start
};

struct ParseResult {
    bool ok = true;
    std::string error;  // one line naming the option, when !ok
};

ParseResult ParseCommandLine(const std::vector<std::string>& args, CommandLine& out);

// One option as --help and the manual page describe it.
struct OptionHelp {
    std::string name;       // "--frames"
    std::string valueName;  // "N"; empty for an option without a value
    std::string help;       // one sentence, lower case, no full stop
};

// Every option, in the order --help lists them (alphabetical).
std::vector<OptionHelp> CommandLineOptions();

// The --help text.
std::string CommandLineUsage();

// Frames a headless run stops after when --frames is not given, so a forgotten bot never hangs.
inline constexpr int64_t kDefaultHeadlessFrames = 600;
