#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

// Reads a file that someone else named (the command line, a player's edit of the assets folder)
// without trusting it: only a regular file is read, and only up to a size cap. A folder, a device
// or a pipe is refused before it is read, so it can neither block the game nor flood its memory.
class RegularFile {
public:
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

    // Reads the whole of `file` into `out` when it is a regular file of at most `maxBytes` bytes;
    // otherwise `out` is left empty and the status says why.
    static Status Read(const std::filesystem::path& file, size_t maxBytes, std::string& out);

    // What went wrong, in a few words for a log line: "missing", "not a regular file", "larger
    // than 1048576 bytes", "unreadable". Empty for Status::Read.
    static std::string Describe(Status status, size_t maxBytes);
};

}  // namespace Engine
