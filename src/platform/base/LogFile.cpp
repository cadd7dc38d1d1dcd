/*
 * Keeps the log in a numbered set of files and adds a last line when a fatal signal arrives. Open
 * moves the older files down and writes the header; Append stamps each line and passes it to
 * WriteLine, which changes to a fresh file at the cap. The path, limits and byte count are guarded
 * by the state's mutex, while the descriptor is an atomic, so that the signal handler can read it
 * without a lock. A descriptor of -1 means no file is open, and lines are then dropped.
 */
#include "platform/base/LogFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path path;
    LogFile::Limits limits;
    // Bytes counted in the current file; it starts at 0 because a file is always begun empty.
    size_t written = 0;
};

State& S() {
    static State state;
    return state;
}

// Read by the fatal-signal handler, which may take no lock.
std::atomic<int> g_fd{-1};

std::filesystem::path Numbered(const std::filesystem::path& file, int number) {
    return number == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(number));
}

// file.(kept-1) goes; every other moves down one number; `file` itself becomes file.1.
void MoveDown(const std::filesystem::path& file, int kept) {
    // Works from the highest number down so that no rename lands on a file still to be moved. With
    // kept = 3, file.2 is removed, file.1 becomes file.2 and file becomes file.1. With kept = 1
    // the file itself is removed and nothing is renamed. Errors are ignored because early runs
    // have gaps in the numbers.
    std::error_code ignored;
    std::filesystem::remove(Numbered(file, kept - 1), ignored);
    for (int n = kept - 2; n >= 0; --n) std::filesystem::rename(Numbered(file, n), Numbered(file, n + 1), ignored);
}

void WriteAll(int fd, const char* data, size_t size) {
    // One write may take only part of the data, so the loop goes on from where it stopped and
    // retries after an interruption. On any other error the rest is dropped. The signal handler
    // calls this too, so it must stay free of locks and allocation.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// The file is the player's: nobody else on the machine reads it.
int OpenFresh(const std::filesystem::path& file) {
    // The mode counts only when the file is created; O_TRUNC empties one that MoveDown could not
    // move.
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
}

std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    // The time takes 8 characters and the milliseconds go in after them, as in "14:03:07.042 ".
    const size_t n = std::strftime(text.data(), text.size(), "%H:%M:%S", &local);
    std::snprintf(text.data() + n, text.size() - n, ".%03d ", static_cast<int>(millis));
    return text.data();
}

// Under the state's lock.
void WriteLine(State& s, std::string line) {
    const int fd = g_fd.load();
    if (fd < 0) return;
    line += '\n';
    // An empty file is never moved down, however long the line, since a fresh one would have no
    // more room.
    if (s.written > 0 && s.written + line.size() > s.limits.capBytes) {
        ::close(fd);
        g_fd = -1;
        MoveDown(s.path, s.limits.keptFiles);
        const int fresh = OpenFresh(s.path);
        // The descriptor stays at -1 here, so later lines are dropped until Open succeeds again.
        if (fresh < 0) return;
        g_fd = fresh;
        // Must be reset before the call below, or that call would change files again.
        s.written = 0;
        WriteLine(s, Stamp() + "the log goes on from " + Numbered(s.path, 1).filename().string());
    }
    // A line longer than a whole file keeps its start.
    const size_t room = s.limits.capBytes - std::min(s.limits.capBytes, s.written);
    // With a cap of 256 and 50 bytes already used by the opening line, a 300-byte line is cut to
    // 206, the last being the newline.
    if (line.size() > room) {
        if (room == 0) return;
        line.resize(room);
        line.back() = '\n';
    }
    WriteAll(g_fd.load(), line.data(), line.size());
    s.written += line.size();
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// What handled each signal before, at the same index as in kFatalSignals.
struct sigaction g_previous[std::size(kFatalSignals)];

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "?";
    }
}

// Only async-signal-safe calls: the line is put together by hand and written with write(2).
[[maybe_unused]] void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    if (const int fd = g_fd.load(); fd >= 0) {
        char line[96] = "fatal signal ";
        size_t n = std::strlen(line);
        char digits[8];
        int d = 0;
        // Digits come out lowest first, so 10 is stored as 0, 1 and the next loop turns it round.
        for (int v = signal; v > 0 && d < 8; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
        while (d > 0) line[n++] = digits[--d];
        for (const char* part : {" (", SignalName(signal), "): the game stopped\n"})
            for (const char* c = part; *c && n < sizeof(line) - 1; ++c) line[n++] = *c;
        WriteAll(fd, line, n);
    }
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] != signal) continue;
        const struct sigaction& before = g_previous[i];
        // The flag tells which of the two handler forms is set. SIG_DFL and SIG_IGN are markers,
        // not functions to call, so they fall through to the default action, as does a handler
        // that returns.
        if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
            before.sa_sigaction(signal, info, context);
        } else if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
        }
    }
    // Nobody ended the process: the default action does.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

bool LogFile::Open(const std::filesystem::path& file, std::string_view header, Limits limits) {
    // Called before taking the lock, because Close takes the same non-recursive mutex.
    Close();
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    // At least one file is kept, so MoveDown never gets a negative number.
    limits.keptFiles = std::max(1, limits.keptFiles);
    limits.capBytes = std::max<size_t>(limits.capBytes, 256);
    MoveDown(file, limits.keptFiles);
    const int fd = OpenFresh(file);
    if (fd < 0) return false;
    s.path = file;
    s.limits = limits;
    s.written = 0;
    g_fd = fd;
    WriteLine(s, Stamp() + std::string(header));
    return true;
}

void LogFile::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The descriptor is swapped out before it is closed, so a handler reading it afterwards finds
    // -1.
    if (const int fd = g_fd.exchange(-1); fd >= 0) ::close(fd);
    s.path.clear();
}

bool LogFile::IsOpen() { return g_fd.load() >= 0; }

std::filesystem::path LogFile::Path() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

void LogFile::Append(std::string_view level, std::string_view message) {
    // A quick way out without the lock; WriteLine checks again under it.
    if (g_fd.load() < 0) return;
    State& s = S();
    std::lock_guard lock(s.mutex);
    WriteLine(s, Stamp() + std::string(level) + std::string(message));
}

void LogFile::WriteLastLineOnFatalSignals() {
#ifdef __EMSCRIPTEN__
    // In a page a crash is the browser's to report (a trap ends up in the console), and there are no
    // signal stacks.
    return;
#else
    // A second installation would record OnFatalSignal as its own previous handler, and it would
    // then call itself without end.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A stack that overflowed leaves no room for the handler: it runs on a stack of its own, unless
    // something (a sanitizer) set one up already.
    static std::array<char, 64 * 1024> alternate;
    stack_t current{};
    // The alternate stack is set for the calling thread only.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t mine{};
        mine.ss_sp = alternate.data();
        mine.ss_size = alternate.size();
        sigaltstack(&mine, nullptr);
    }
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        struct sigaction action{};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kFatalSignals[i], &action, &g_previous[i]);
    }
#endif
}

}  // namespace Engine
