#pragma once

#include <string>
#include <vector>

// Balancing of the three upgrades.
struct UpgradesConfig {
    int offlineEarnStart = 0;    // coins per minute before the first offline upgrade
    int maxFishesStart = 0;      // catch limit before the first catch upgrade
    int lengthStart = 0;         // line length in metres before the first length upgrade
    int rewardUpgradeCount = 1;  // every this many-th step is offered for a rewarded ad
    std::vector<int> lengthLine; // line length at levels 0, 1, 2, …
    std::vector<int> maxFishes;  // catch limit at levels 0, 1, 2, …
};

// The main tuning asset, read once from assets/config/MainConfig.json.
struct MainConfig {
    UpgradesConfig upgradesConfig;
    int throwsToChangeDay = 3;
    float fishNumberFactor = 1.0f;
    float fishRareNumFactor = 1.0f;

    // Parses the JSON text. Throws ContentError naming the file and the field that is wrong.
    static MainConfig Parse(const std::string& json, const std::string& fileName);
    // Reads and parses the shipped file (cached after the first call).
    static const MainConfig& Shipped();
};
