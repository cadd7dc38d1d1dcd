#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace Engine {

// The log file a player can send with a fault report. Every log line goes into it too, stamped
// with the local time. Each run starts a new file and the earlier ones move down a number
// (reeldeep.log → reeldeep.log.1 → …); a file that reaches its cap moves down the same way, so the
// folder never holds more than `keptFiles` files of at most `capBytes` each.
class LogFile {
public:
    struct Limits {
        size_t capBytes = 1u << 20;  // a file is closed once the next line would take it past this
        int keptFiles = 5;           // the current file and the four before it
    };

    // Starts the file for this run, its first line `header`. False (and no file) when the folder
    // cannot be made or the file cannot be opened; the game plays on, logging to stderr only.
    static bool Open(const std::filesystem::path& file, std::string_view header, Limits limits);
    static bool Open(const std::filesystem::path& file, std::string_view header) { return Open(file, header, Limits{}); }
    static void Close();
    static bool IsOpen();
    static std::filesystem::path Path();

    // One line of the log (Log::Write calls it, under the log's lock).
    static void Append(std::string_view level, std::string_view message);

    // A fatal signal (a crash: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a last line naming
    // the signal into the open file, then goes on to whatever handled the signal before (the
    // sanitizers' report) or to the default end of the process.
    static void WriteLastLineOnFatalSignals();
};

}  // namespace Engine
