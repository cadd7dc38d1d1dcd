#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Assets.h"

// The languages that ship, by the names of their files under assets/Localization, sorted.
inline std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Assets::Path("Localization")))
        if (entry.path().extension() == ".csv") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
