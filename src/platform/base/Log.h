#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log: every line goes to stderr (unless muted), to the log file when one is open
// (LogFile) and to every open LogCapture.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Silences stderr output (captures still receive every line). Tests and benchmarks use it.
    static void SetMuted(bool muted);
    static bool Muted();

    // A value no line may show (the ads SDK key): from now on every occurrence of it in a line is
    // written as "[hidden]", everywhere the line goes. Values shorter than kShortestSecret are
    // ignored, so that no common word is ever taken out of the log.
    static void AddSecret(std::string_view secret);
    static constexpr size_t kShortestSecret = 8;
};

// Collects every log line written while it is alive. Captures may nest; each sees every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of lines of `level` whose message contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

}  // namespace Engine
