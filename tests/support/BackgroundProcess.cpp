/*
 * Forks a child whose standard output feeds a pipe, and collects that output in one buffer.
 * ReadLine and ReadRest both take from the buffer and refill it through ReadMore under a single
 * deadline for the whole call. Wait reaps the child and clears pid_, after which Signal and Stop
 * no longer touch the process. Stop also closes the pipe, so read the remaining output before
 * calling it.
 */
#include "BackgroundProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args) {
    // Built before fork: the child of a threaded process may only make async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this end open, reading would never reach the end of the output.
    close(pipeEnds[1]);
    out_ = pipeEnds[0];
}

BackgroundProcess::~BackgroundProcess() { Stop(); }

namespace {
std::chrono::steady_clock::time_point SecondsFromNow(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

bool BackgroundProcess::ReadMore(std::chrono::steady_clock::time_point deadline) {
    if (out_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than one millisecond left rounds down to 0 and counts as expired.
    if (left.count() <= 0) return false;
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffered_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::string BackgroundProcess::ReadLine(double seconds) {
    const auto deadline = SecondsFromNow(seconds);
    // The buffer is searched before the pipe is read, so a line that has already arrived is
    // returned even with no time left. An unfinished line stays buffered for the next call.
    do {
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
    } while (ReadMore(deadline));
    return {};
}

bool BackgroundProcess::Signal(int signal) { return pid_ > 0 && kill(pid_, signal) == 0; }

int BackgroundProcess::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    int status = 0;
    const auto deadline = SecondsFromNow(seconds);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the number may be given to another process, so it must not be signalled again.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BackgroundProcess::ReadRest(double seconds) {
    const auto deadline = SecondsFromNow(seconds);
    while (ReadMore(deadline)) {
    }
    return std::exchange(buffered_, {});
}

int BackgroundProcess::Stop() {
    int status = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        status = Wait(5.0);
    }
    if (out_ >= 0) close(out_);
    out_ = -1;
    return status;
}
