#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

// A tuning or content file that is missing, malformed or names something that does not exist.
// The message is one line naming the file and the field; the game stops its start with it.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": " + field + ": " + problem) {}
};

// Parses a content file's text, which must hold one JSON object; throws ContentError otherwise.
nlohmann::json ParseContentObject(const std::string& text, const std::string& file);
