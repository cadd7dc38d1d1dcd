#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program a test runs beside itself (a server, say): started in the constructor with its standard
// output on a pipe, stopped with SIGTERM (then SIGKILL) in the destructor.
class BackgroundProcess {
public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line it prints, without the line break; empty when none comes within `seconds`.
    std::string ReadLine(double seconds = 10.0);
    // Stops it and returns its exit status (-1 when it was killed or never ran).
    int Stop();

    // Sends it `signal`; false when it is not running.
    bool Signal(int signal);
    // Waits up to `seconds` for it to end by itself (then kills it) and returns its exit status: -1
    // when a signal ended it or it never ran.
    int Wait(double seconds = 30.0);
    // Everything it printed that was not read yet, up to the end of its output.
    std::string ReadRest(double seconds = 10.0);

private:
    // Adds what it printed to the buffer; false at its end, or when nothing comes before `deadline`.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffered_;
};
