#pragma once

#include <string_view>

// Every fixed key the game keeps in the preference store (docs/save-format.md has what each
// holds). The trophy book adds a key per fish kind, its name and its name + "price", which must
// never be one of these: the fish content refuses a kind whose keys would be.
inline constexpr std::string_view kGameSaveKeys[] = {
    "Money",          "Money1",         "Money64",          "numLength",          "numCatch",
    "numEarn",        "LengthMultiplier", "StrengthMultiplier", "OfflineEarnMultiplier", "SavedGame",
    "CATCH_COUNT",    "UPGRADE_TUTOR_PASSED", "SavedTimeOld", "localization",        "DepthValue",
    "StrengthValue",  "EarnPerMinValue", "EarningsValue",  "UserAcceptGDPR",
};

constexpr bool IsGameSaveKey(std::string_view key) {
    for (std::string_view fixed : kGameSaveKeys)
        if (fixed == key) return true;
    return false;
}
