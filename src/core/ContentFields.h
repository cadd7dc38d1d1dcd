#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"

// Reads the fields of one JSON object of a content file, each within the range the game can play
// with, and throws a ContentError naming the file and the field's path ("kinds[3].price") for
// anything else: a missing field, a wrong type, a number out of its range, a path that leaves the
// assets folder. The ranges of the shipped files are listed in docs/content.md.
class ContentFields {
public:
    ContentFields(const nlohmann::json& object, std::string path, std::string file);

    const nlohmann::json& Get(const char* name) const;
    // The object under `name`.
    ContentFields Object(const char* name) const;
    // The length of the list under `name`, which must hold from `least` to `most` entries.
    size_t Count(const char* name, size_t least, size_t most) const;
    // Entry `index` of the list under `name`, which must be an object.
    ContentFields At(const char* name, size_t index) const;

    // A text of 1 to `longest` bytes.
    std::string Text(const char* name, size_t longest) const;
    // A whole number from `least` to `most`.
    int Int(const char* name, int least, int most) const;
    // A number from `least` to `most`.
    float Number(const char* name, float least, float most) const;
    // Two numbers, each from `least` to `most`.
    Engine::Vec2 Pair(const char* name, float least, float most) const;
    // A list of `fewest` to `most` whole numbers, each from `least` to `most` and each larger than
    // the one before, the first larger than `below`: a table of upgrade steps that each add.
    std::vector<int> Rising(const char* name, size_t fewest, size_t most, int below, int least, int largest) const;
    // A list of at most `most` texts of 1 to `longest` bytes.
    std::vector<std::string> Names(const char* name, size_t most, size_t longest) const;
    // A file of the assets folder, named by a relative path that stays inside the folder (symbolic
    // links followed) and leads to a regular file.
    std::string AssetFile(const char* name) const;

    [[noreturn]] void Fail(const std::string& name, const std::string& problem) const;

private:
    const nlohmann::json& object_;
    std::string path_;  // of this object, ending in '.' unless it is the file's top level
    std::string file_;
};
