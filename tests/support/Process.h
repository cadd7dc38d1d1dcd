#pragma once

#include <string>
#include <vector>

// Runs a program to its end and keeps what it printed. For black-box tests of the game binary.
struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);
