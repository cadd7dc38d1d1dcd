#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// What a publisher configures per build, read once from assets/settings.json or from the file
// named with --settings. It may hold secrets (the ads SDK key): nothing here logs a value.
class Settings {
public:
    // A settings file holds a few keys and ids; anything larger is not one.
    static constexpr size_t kMaxBytes = 1u << 20;

    // Points later reads at `file`; empty means the shipped assets/settings.json. Forgets what was read.
    static void SetFile(std::filesystem::path file);
    static std::filesystem::path File();
    // The parsed file; an empty object when it is missing, not a regular file, larger than
    // kMaxBytes or not a JSON object (logged once, by file name only).
    static const nlohmann::json& Root();
};

}  // namespace Engine
