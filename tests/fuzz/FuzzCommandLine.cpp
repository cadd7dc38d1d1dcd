// The command line: the input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    CommandLine cli;
    ParseCommandLine(args, cli);
    return 0;
}
