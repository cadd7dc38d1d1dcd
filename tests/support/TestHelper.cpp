// A child process for tests that need something the test process cannot do to itself, such as
// being killed with SIGKILL in the middle of its work.
//
//   reeldeep_test_helper <command> args...
//
// To add a command, write a function taking its arguments and append it to kCommands.

#include <charconv>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "GameScene.h"
#include "economy/LocalTimeStamp.h"
#include "economy/OfflineEarningTimer.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

namespace {

using Args = std::span<char* const>;

// Long enough for any test to kill the helper; short enough that one left behind by a crashed
// test does not linger.
constexpr auto kMaxLifetime = std::chrono::minutes(2);

// Tells the test that the state it waits for has been reached; the test reads stdout line by line.
void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void IdleUntilKilled() { std::this_thread::sleep_for(kMaxLifetime); }

template <typename T>
bool Parse(std::string_view text, T& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// One "<i|f|s>:<key>=<value>" argument.
bool SetFromArgument(std::string_view argument) {
    const size_t equals = argument.find('=');
    if (argument.size() < 2 || argument[1] != ':' || equals == std::string_view::npos) return false;
    const std::string key(argument.substr(2, equals - 2));
    const std::string_view value = argument.substr(equals + 1);
    switch (argument[0]) {
        case 'i': {
            int32_t number = 0;
            if (!Parse(value, number)) return false;
            Engine::Preferences::SetInt(key, number);
            return true;
        }
        case 'f': {
            float number = 0.0f;
            if (!Parse(value, number)) return false;
            Engine::Preferences::SetFloat(key, number);
            return true;
        }
        case 's': Engine::Preferences::SetString(key, std::string(value)); return true;
        default: return false;
    }
}

// prefs-save <dir> <i|f|s>:<key>=<value>...
// Sets the values, saves, waits for the commit, prints "saved" and idles until killed.
int PrefsSave(Args args) {
    if (args.empty()) return 2;
    Engine::Preferences::Open(args[0]);
    if (!Engine::Preferences::IsOpen()) return 1;
    for (const char* argument : args.subspan(1)) {
        if (!SetFromArgument(argument)) {
            std::fprintf(stderr, "bad value argument: %s\n", argument);
            return 2;
        }
    }
    Engine::Preferences::Save();
    Engine::Preferences::WaitForCommit();
    Report("saved");
    IdleUntilKilled();
    return 0;
}

// prefs-churn <dir> <keyCount>
// Saves generation 1, 2, 3... into int keys k0..k<keyCount-1> (every key of a generation holds
// its number) until killed. "committed <n>" means generation n is on disk and generation n+1 is
// already being committed, so a kill right after reading the line lands inside a commit.
int PrefsChurn(Args args) {
    int keyCount = 0;
    if (args.size() != 2 || !Parse(std::string_view(args[1]), keyCount) || keyCount <= 0) return 2;
    Engine::Preferences::Open(args[0]);
    if (!Engine::Preferences::IsOpen()) return 1;
    const auto saveGeneration = [keyCount](int32_t generation) {
        // Appended: GCC 12 flags "k" + std::to_string(k) falsely (-Wrestrict) in release builds.
        for (int k = 0; k < keyCount; ++k) Engine::Preferences::SetInt(std::string("k").append(std::to_string(k)), generation);
        Engine::Preferences::Save();
    };
    saveGeneration(1);
    const auto deadline = std::chrono::steady_clock::now() + kMaxLifetime;
    for (int32_t generation = 1; std::chrono::steady_clock::now() < deadline; ++generation) {
        Engine::Preferences::WaitForCommit();
        saveGeneration(generation + 1);
        Report("committed " + std::to_string(generation));
    }
    return 0;
}

// game <dir> <scenario>
// Plays the real scene (as a release build, on the save in <dir>) through one scenario, prints
// "balance <coins>" (after a collect: once the game has logged it saved) and idles until killed,
// without quitting, as a crash would end it:
//   collect-catch    a fish worth 124 is caught and the catch is collected plainly
//   collect-offline  an hour away is collected plainly from the offline bar
//   play-90s         90 seconds of play pass on the wall clock
int Game(Args args) {
    using namespace std::chrono_literals;
    if (args.size() != 2) return 2;
    const std::string_view scenario = args[1];
    GameScene s{{.start = false, .scriptedAds = true, .saveFolder = std::filesystem::path(args[0])}};
    Engine::LogCapture log;
    if (scenario == "collect-offline")
        Engine::Preferences::SetString("SavedTimeOld", LocalTimeStamp::EncodeText(Engine::Time::Now() - 1h));
    s.Start();
    if (scenario == "collect-catch") {
        s.HookFish(124);
        s.StartPayout();
        if (!s.RunUntil([&] { return s.payout().collectCatchBar->activeSelf(); }, 10.0)) return 1;
        if (!s.Click(*s.payout().btnGetCatch)) return 1;
    } else if (scenario == "collect-offline") {
        if (!s.offline().collectEarningBar->activeSelf()) return 1;
        if (!s.Click(*s.offline().btnGetEarn)) return 1;
    } else if (scenario == "play-90s") {
        s.game.Seconds(3.0);
        Engine::Time::SetWallClockOffset(90s);
        s.game.Seconds(6.0);
        // The game's own stamp saves are written on the writer thread; the kill comes once those
        // it started are on disk, which a busy machine may take a while of real time to do.
        // Nothing is saved here that the game did not save itself.
        if (!Engine::Preferences::WaitForCommit()) return 1;
    } else {
        return 2;
    }
    // A collect's commit is reported at the first frame after it reached the disk, which a busy
    // disk may take a while of real time to do; the kill comes once it is.
    if (scenario != "play-90s") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!log.Contains("payout saved")) {
            if (std::chrono::steady_clock::now() > deadline) return 1;
            s.game.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Report("balance " + std::to_string(s.bait().Earnings()));
    IdleUntilKilled();
    return 0;
}

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Args args);
};

constexpr Command kCommands[] = {
    {"prefs-save", "<dir> <i|f|s>:<key>=<value>...", PrefsSave},
    {"prefs-churn", "<dir> <keyCount>", PrefsChurn},
    {"game", "<dir> collect-catch|collect-offline|play-90s", Game},
};

int Usage() {
    std::fprintf(stderr, "usage: reeldeep_test_helper <command> args...\n");
    for (const Command& command : kCommands)
        std::fprintf(stderr, "  %.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                     static_cast<int>(command.usage.size()), command.usage.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // Same switch as the test programs: stdout carries the reports the test waits for, and log
    // lines on stderr only when asked for.
    if (!std::getenv("REELDEEP_TEST_LOG")) Engine::Log::SetMuted(true);
    const std::string_view name = argv[1];
    for (const Command& command : kCommands) {
        if (command.name == name) {
            const int status = command.run(Args(argv + 2, static_cast<size_t>(argc - 2)));
            if (status == 2) Usage();
            return status;
        }
    }
    return Usage();
}
