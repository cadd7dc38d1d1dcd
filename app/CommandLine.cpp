/*
 * Turns the program's arguments into a CommandLine by way of one table, which also feeds the help
 * text, so an option added there is parsed and documented together. Each entry says whether it
 * takes a value and carries a function that checks the value and stores it. ParseCommandLine
 * splits the arguments, looks up the entry and runs that function, stopping at the first problem.
 * CommandLineOptions copies the table's texts out, and CommandLineUsage lays them out in columns.
 */
#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "autoplay/Autoplay.h"
#include "platform/base/Cxx20.h"

namespace {

// Succeeds only if the whole text is one number that fits Int. The callers read into a local
// variable and store it only on success, so a rejected value never reaches the CommandLine.
template <class Int>
bool ParseNumber(const std::string& text, Int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = Engine::FromChars(text.data(), end, value);
    // Checking the error code alone would accept "12x", where reading stops at the x; the end
    // pointer makes sure nothing is left over.
    return ec == std::errc() && ptr == end;
}

// One row of the table. The name is the map's key, and valueName is the word shown for the value
// in the help and in the message about a missing value.
struct Option {
    bool takesValue;
    const char* valueName;
    const char* help;
    // Applies the option; returns an empty string, or what is wrong with the value.
    std::function<std::string(const std::string& value, CommandLine& out)> apply;
};

const std::map<std::string, Option>& Options() {
    // Built on the first call and shared from then on. The map sorts by name, so the order of the
    // entries here has no effect on the help, which starts with --ads-fill.
    static const std::map<std::string, Option> options = {
        {"--headless", {false, "", "run without a window or audio device, at a fixed 60 frames per second",
                        [](const std::string&, CommandLine& o) { o.headless = true; return std::string(); }}},
        {"--frames", {true, "N", "stop after N frames (headless runs default to 600)",
                      [](const std::string& v, CommandLine& o) {
                          int64_t n = 0;
                          // Zero is refused too, so a stored count is at least 1 and an empty
                          // optional keeps meaning that no limit was given.
                          if (!ParseNumber(v, n) || n < 1) return std::string("expects a whole number of frames, 1 or more");
                          o.frames = n;
                          return std::string();
                      }}},
        {"--seed", {true, "N", "seed of the random generator, so that a run can be replayed",
                    [](const std::string& v, CommandLine& o) {
                        uint64_t n = 0;
                        if (!ParseNumber(v, n)) return std::string("expects a whole number from 0 to 18446744073709551615");
                        o.seed = n;
                        // Zero is a valid seed and also the field's default, so this flag is what
                        // tells "--seed 0" from no seed at all.
                        o.seedGiven = true;
                        return std::string();
                    }}},
        {"--dev", {false, "", "development build behaviour (instant ad rewards, money button, ad timer)",
                   [](const std::string&, CommandLine& o) { o.dev = true; return std::string(); }}},
        {"--data-dir", {true, "DIR", "folder of the save file (default: $XDG_DATA_HOME/reel-deep)",
                        [](const std::string& v, CommandLine& o) {
                            if (v.empty()) return std::string("expects a folder");
                            o.dataDir = v;
                            return std::string();
                        }}},
        {"--screenshot", {true, "FILE.png", "write the last frame to FILE.png when the run ends",
                          [](const std::string& v, CommandLine& o) {
                              // At least one character must stand before the ending, so ".png"
                              // alone is refused. The length test also has to come first, since
                              // substr would throw if size() - 4 wrapped around on a shorter text.
                              // The comparison is case-sensitive: "a.PNG" fails.
                              if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
                                  return std::string("expects a file name ending in .png");
                              o.screenshot = v;
                              return std::string();
                          }}},
        {"--input", {true, "FILE", "replay timed input from FILE (see README: T tap X Y, T drag X1 Y1 X2 Y2 D, T key NAME, T wheel X Y N)",
                     [](const std::string& v, CommandLine& o) {
                         if (v.empty()) return std::string("expects a file");
                         o.inputFile = v;
                         return std::string();
                     }}},
        {"--dump-state", {false, "", "print the game's state as one JSON object on standard output when the run ends",
                          [](const std::string&, CommandLine& o) { o.dumpState = true; return std::string(); }}},
        {"--lang", {true, "NAME", "language to play in when none was chosen yet (English, Russian, German, Chinese, ...)",
                    [](const std::string& v, CommandLine& o) {
                        if (v.empty()) return std::string("expects a language name");
                        o.language = v;
                        return std::string();
                    }}},
        {"--settings", {true, "FILE", "read the publisher settings (ads key and units, ...) from FILE instead of assets/settings.json",
                        [](const std::string& v, CommandLine& o) {
                            if (v.empty()) return std::string("expects a file");
                            o.settingsFile = v;
                            return std::string();
                        }}},
        {"--ads-fill", {true, "F", "chance from 0 to 1 that an ad load is filled by the local ads SDK",
                        [](const std::string& v, CommandLine& o) {
                            float f = 0.0f;
                            // The range is written as a negated "inside" test so that NaN fails as
                            // well; "f < 0 || f > 1" would be false for NaN and let it through.
                            if (!ParseNumber(v, f) || !(f >= 0.0f && f <= 1.0f))
                                return std::string("expects a number from 0 to 1");
                            o.adsFillRate = f;
                            return std::string();
                        }}},
        {"--ads-latency", {true, "S", "seconds an ad load takes in the local ads SDK",
                           [](const std::string& v, CommandLine& o) {
                               float s = 0.0f;
                               // The same limits as AdsBuilder sets for loadLatency in the
                               // settings, and again a form that NaN cannot pass.
                               if (!ParseNumber(v, s) || !(s >= 0.0f && s <= 3600.0f))
                                   return std::string("expects a number of seconds from 0 to 3600");
                               o.adsLatency = s;
                               return std::string();
                           }}},
        {"--clock-offset", {true, "S", "shift the wall clock by S seconds (negative: back) for the whole run, to play an absence",
                            [](const std::string& v, CommandLine& o) {
                                int64_t s = 0;
                                // A century either way covers every absence worth playing.
                                constexpr int64_t kCentury = 100LL * 366 * 24 * 3600;
                                // kCentury is 3162240000, more than a 32-bit int holds, which is
                                // why its product starts with 100LL. Both ends of the range are
                                // accepted.
                                if (!ParseNumber(v, s) || s < -kCentury || s > kCentury)
                                    return std::string("expects a whole number of seconds within a century");
                                o.clockOffset = s;
                                return std::string();
                            }}},
        {"--offline", {false, "", "every download fails as if the network were cut (bundled publisher content too)",
                       [](const std::string&, CommandLine& o) { o.offline = true; return std::string(); }}},
        {"--autoplay", {true, "N", "play N casts headless at full speed as a bot, then print its balance report",
                        [](const std::string& v, CommandLine& o) {
                            int64_t n = 0;
                            if (!ParseNumber(v, n) || n < 1 || n > 10000000) return std::string("expects a whole number of casts from 1 to 10000000");
                            o.autoplay = n;
                            return std::string();
                        }}},
        {"--cast", {true, "TIMING", "when the bot stops the bar: perfect, good or casual (a random moment; the default)",
                    [](const std::string& v, CommandLine& o) {
                        // Parsed only to check the word: the enum is dropped and the text itself
                        // is stored. The --spend and --payout options below do the same.
                        CastTiming timing;
                        if (!ParseCastTiming(v, timing)) return std::string("expects perfect, good or casual");
                        o.castTiming = v;
                        return std::string();
                    }}},
        {"--spend", {true, "POLICY", "what the bot buys: greedy (the default), length-first or balanced",
                     [](const std::string& v, CommandLine& o) {
                         Spending spending;
                         if (!ParseSpending(v, spending)) return std::string("expects greedy, length-first or balanced");
                         o.spending = v;
                         return std::string();
                     }}},
        {"--payout", {true, "HOW", "how the bot collects a catch: plain (the default) or x2 (a rewarded ad whenever one is loaded)",
                      [](const std::string& v, CommandLine& o) {
                          Payouts payouts;
                          if (!ParsePayouts(v, payouts)) return std::string("expects plain or x2");
                          o.payouts = v;
                          return std::string();
                      }}},
        {"--no-steer", {false, "", "the bot leaves the bait alone on its way up",
                        [](const std::string&, CommandLine& o) { o.noSteering = true; return std::string(); }}},
        {"--sessions", {true, "NxD", "the bot plays N sessions of D each (10x15m, 4x1h), away between them for --away",
                        [](const std::string& v, CommandLine& o) {
                            // One value fills two fields, the number of sessions and their length
                            // in seconds, and ParseSessions is given both directly.
                            if (!ParseSessions(v, o.sessions, o.sessionSeconds))
                                return std::string("expects sessions times a length, as 10x15m, 4x1h or 20x90s");
                            return std::string();
                        }}},
        {"--away", {true, "D", "the bot's absence between two sessions (8h, 45m, 30s)",
                    [](const std::string& v, CommandLine& o) {
                        if (!ParseDuration(v, o.awaySeconds)) return std::string("expects a length as 8h, 45m or 30s");
                        return std::string();
                    }}},
        {"--report", {true, "FILE", "the bot's report also as FILE.csv or as a chart FILE.png (may be given twice)",
                      [](const std::string& v, CommandLine& o) {
                          const auto endsWith = [&v](const char* suffix) {
                              const std::string s = suffix;
                              // The strict comparison asks for a name before the ending, so ".csv"
                              // alone is refused, and it keeps the subtraction from going below
                              // zero.
                              return v.size() > s.size() && v.compare(v.size() - s.size(), s.size(), s) == 0;
                          };
                          if (!endsWith(".csv") && !endsWith(".png")) return std::string("expects a file name ending in .csv or .png");
                          // Added to a list, so "--report a.csv --report a.png" keeps both. An
                          // option that assigns its field, such as --frames, keeps the last value
                          // given.
                          o.reports.push_back(v);
                          return std::string();
                      }}},
        {"--consent", {true, "ANSWER", "store the consent answer (agree or decline) before the start, as a player who answered earlier",
                       [](const std::string& v, CommandLine& o) {
                           if (v != "agree" && v != "decline") return std::string("expects agree or decline");
                           // Other words were turned away above, so what is not "agree" here is
                           // "decline". A stored 0 differs from the empty optional, which means
                           // that no answer was given.
                           o.consent = v == "agree" ? 1 : 0;
                           return std::string();
                       }}},
        {"--help", {false, "", "show this help",
                    [](const std::string&, CommandLine& o) { o.help = true; return std::string(); }}},
        {"--version", {false, "", "print the version and exit",
                       [](const std::string&, CommandLine& o) { o.version = true; return std::string(); }}},
    };
    return options;
}

}  // namespace

// Applies the options from left to right and stops at the first error, with the ones before it
// already stored in `out`; a caller should not use `out` when ok is false. The program's own name
// must not be in `args`, since reading starts at index 0.
ParseResult ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--name=value" at the first '=', so "--data-dir=a=b" gives the folder "a=b".
        // "--frames=" counts as an inline value that is empty: it goes to the option's own check,
        // and the next argument is not taken in its place.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Mapped before the lookup, so the short form needs no row of its own in the table.
        if (name == "-h") name = "--help";
        auto it = Options().find(name);
        // Quotes the argument as it was typed, with any "=value" part, because `name` may have
        // been cut by now.
        if (it == Options().end()) return {false, "unknown option '" + args[i] + "' (see --help)"};
        const Option& option = it->second;
        if (option.takesValue && !inlineValue) {
            if (i + 1 >= args.size())
                return {false, "option '" + name + "' expects a value (" + option.valueName + ") but none was given"};
            // The next argument is taken whatever it looks like, which lets "--clock-offset -60"
            // work. It also means that "--frames --dev" reads "--dev" as the number and reports it
            // as a bad value.
            value = args[++i];
        } else if (!option.takesValue && inlineValue) {
            return {false, "option '" + name + "' takes no value"};
        }
        // An empty string means success. Otherwise the pieces join into one sentence, such as:
        // option '--frames' expects a whole number of frames, 1 or more, got '0'. The texts in the
        // table therefore start with a verb and have no full stop.
        if (std::string problem = option.apply(value, out); !problem.empty())
            return {false, "option '" + name + "' " + problem + ", got '" + value + "'"};
    }
    // A default ParseResult has ok set and no error. An empty argument list ends here too, with
    // `out` unchanged.
    return {};
}

std::vector<OptionHelp> CommandLineOptions() {
    std::vector<OptionHelp> list;
    // The table's C strings become std::string copies, in the map's sorted order.
    for (const auto& [name, option] : Options()) list.push_back({name, option.takesValue ? option.valueName : "", option.help});
    return list;
}

std::string CommandLineUsage() {
    std::string text = "usage: reeldeep [options]\n\nReel Deep, an arcade fishing game.\n\noptions:\n";
    for (const OptionHelp& option : CommandLineOptions()) {
        std::string left = "  " + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        // Pads short names so that the help texts line up: "  --frames N" has 12 characters and
        // gets 12 spaces. The test is needed because resize would cut off a name longer than the
        // column; such a name just pushes its help text to the right.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + option.help + "\n";
    }
    return text;
}
