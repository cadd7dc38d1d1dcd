/*
 * Takes every log line through Write, which masks the secrets and hands the same text to the open
 * captures, to stderr unless muted, and to LogFile. One mutex guards the capture list, the secrets
 * and the muted flag. It is not recursive and stays held while LogFile::Append runs, so nothing
 * called from Write may log.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/base/LogFile.h"

namespace Engine {
namespace {

// The log is written from the main thread and from the preference writer thread.
std::mutex& LogMutex() {
    // Made on first use, so a log call from a static constructor elsewhere finds it ready.
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool g_muted = false;

std::vector<std::string>& Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}

std::string WithoutSecrets(std::string_view message) {
    std::string text(message);
    for (const std::string& secret : Secrets())
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "[hidden]");
    return text;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    const std::string line = WithoutSecrets(message);
    // Captures get the level apart from the text, so a search of their messages does not see the
    // "warning: " that stderr and the file show.
    for (LogCapture* capture : Captures()) capture->entries_.push_back({level, line});
    if (!g_muted) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    LogFile::Append(Prefix(level), line);
}

void Log::AddSecret(std::string_view secret) {
    // The length check also turns away an empty value, which find would match at every position,
    // so WithoutSecrets would never finish.
    if (secret.size() < kShortestSecret) return;
    std::lock_guard lock(LogMutex());
    auto& secrets = Secrets();
    if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.emplace_back(secret);
}

void Log::SetMuted(bool muted) {
    std::lock_guard lock(LogMutex());
    g_muted = muted;
}

bool Log::Muted() {
    std::lock_guard lock(LogMutex());
    return g_muted;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, which may be adding to this capture's entries.
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    // An empty fragment is found in every message, so Count(level) alone counts all lines of that
    // level.
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace Engine
