#include "core/MainConfig.h"

#include <nlohmann/json.hpp>

#include "core/ContentError.h"
#include "core/ContentFields.h"
#include "platform/storage/Assets.h"

// The ranges the game plays with; docs/content.md lists them beside the file's format.
namespace {
constexpr int kMostLevels = 64;            // the tables are read for levels 0 to 63
constexpr int kLongestLine = 10000;        // metres
constexpr int kMostCatch = 100;            // fish on one hook
constexpr int kMostOfflineStart = 1000000; // coins per minute
constexpr float kMostCountFactor = 10.0f;
}  // namespace

MainConfig MainConfig::Parse(const std::string& text, const std::string& file) {
    const nlohmann::json root = ParseContentObject(text, file);
    const ContentFields f(root, "", file);
    MainConfig config;
    config.throwsToChangeDay = f.Int("throwsToChangeDay", 1, 1000);
    config.fishNumberFactor = f.Number("fishNumberFactor", 0.0f, kMostCountFactor);
    config.fishRareNumFactor = f.Number("fishRareNumFactor", 0.0f, kMostCountFactor);
    const ContentFields up = f.Object("upgradesConfig");
    UpgradesConfig& u = config.upgradesConfig;
    u.offlineEarnStart = up.Int("offlineEarnStart", 0, kMostOfflineStart);
    u.maxFishesStart = up.Int("maxFishesStart", 1, kMostCatch);
    u.lengthStart = up.Int("lengthStart", 1, kLongestLine);
    u.rewardUpgradeCount = up.Int("rewardUpgradeCount", 1, 100);
    u.lengthLine = up.Rising("lengthLine", 1, kMostLevels, u.lengthStart, 1, kLongestLine);
    // The panel ends every upgrade at the line's last level, so the catch table must reach as far.
    const size_t levels = u.lengthLine.size();
    u.maxFishes = up.Rising("maxFishes", levels, levels, u.maxFishesStart, 1, kMostCatch);
    return config;
}

const MainConfig& MainConfig::Shipped() {
    static const MainConfig config = [] {
        const std::string file = "config/MainConfig.json";
        std::string text;
        if (!Engine::Assets::ReadText(file, text)) throw ContentError(file, "(file)", "missing or unreadable");
        return Parse(text, file);
    }();
    return config;
}
