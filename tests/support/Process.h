#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Runs a program to its end and keeps what it printed. For black-box tests of the game binary.
struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

// The test helper program (tests/support/TestHelper.cpp) running with `args`, its stdout readable
// line by line; killed when it goes out of scope.
class HelperProcess {
public:
    explicit HelperProcess(const std::vector<std::string>& args);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line the helper printed, or nullopt once it has exited.
    std::optional<std::string> ReadLine();
    // True when the helper was still running and died of the SIGKILL.
    bool KillAndReap();

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};
