#pragma once

#include <stdexcept>
#include <string>

// A tuning or content file that is missing, malformed or names something that does not exist.
// The message is one line naming the file and the field; the game stops its start with it.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": " + field + ": " + problem) {}
};
