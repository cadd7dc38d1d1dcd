/*
 * Holds the constant table that describes the three upgrades: how each computes its value, price
 * and level limits, and which fields and labels belong to it. The lambdas capture nothing, so they
 * fit plain function pointers and take the configuration as an argument at each call. Member
 * pointers name a field of DataManager or ButtonScript without an object; the caller applies them
 * to its own instance. One loop over All can therefore serve every upgrade without a branch for
 * each.
 */
#include "economy/Upgrade.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/MainConfig.h"
#include "economy/ButtonScript.h"
#include "economy/DataManager.h"

namespace {

// The tables are laid out for 64 levels; an index past them reads the start value.
constexpr int kLastTableIndex = 63;

// Reads a level's entry and falls back to the start value for −1, for an index past 63 and for one
// past a shorter table. The sign is tested before the cast to size_t, which would turn −1 into a
// huge index.
int TableAt(const std::vector<int>& table, int start, int index) {
    if (index >= 0 && index <= kLastTableIndex && static_cast<size_t>(index) < table.size())
        return table[static_cast<size_t>(index)];
    return start;
}

// An empty table gives −1, the level that means never bought, so no step is possible then.
int Last(const std::vector<int>& table) { return static_cast<int>(table.size()) - 1; }

// Offline earnings have no table: every level adds two coins a minute more than the one before.
int EarnFormula(int start, int level) { return start + 2 + level * (level + 1) / 2 + 2 * level; }

// The order is fixed: Length, Catch and Earn pick entries 0, 1 and 2. Prices count from level −1,
// where level + 2 is 1: a first length step that adds 5 costs 5 × 1 × 130 = 650, and a first catch
// step that adds 1 costs 150. The catch price grows with the square of that factor, so the same
// gain from level 0 costs 600.
const std::array<Upgrade, 3> kUpgrades = {{
    {
        .name = "length",
        .levelKey = "numLength",
        .level = &DataManager::numLength,
        .valueAt = [](const UpgradesConfig& u, int index) { return TableAt(u.lengthLine, u.lengthStart, index); },
        .value = [](const UpgradesConfig& u, int level) { return TableAt(u.lengthLine, u.lengthStart, level); },
        .price = [](int gain, int level) { return gain * (level + 2) * 130; },
        .lastLevel = [](const UpgradesConfig& u) { return Last(u.lengthLine); },
        .lastSavedLevel = [](const UpgradesConfig& u) { return Last(u.lengthLine); },
        .effect = Upgrade::Effect::HookDepth,
        .multiplierKey = "LengthMultiplier",
        .multiplier = &ButtonScript::lMultiplier,
        .storedByPaidStep = true,
        .multiplierStep = 0.01f,
        .firstLabel = "+ {0}m",
        .label = "+ {0} {1}",
        .unitKey = "METERS",
        .button = &ButtonScript::lengthButton,
        .valueText = &ButtonScript::DepthValue,
        .priceText = &ButtonScript::DepthPrice,
        .adMarker = &ButtonScript::rewLength,
        .offered = &ButtonScript::depthRew,
        .buttonName = "Length Button",
        .buttonX = -350.0f,
        .buttonSprite = "button_blue.svg",
        .icon = "icon_length.svg",
        .titleKey = "LENGTH",
    },
    {
        .name = "catch",
        .levelKey = "numCatch",
        .level = &DataManager::numCatch,
        .valueAt = [](const UpgradesConfig& u, int index) { return TableAt(u.maxFishes, u.maxFishesStart, index); },
        .value = [](const UpgradesConfig& u, int level) { return TableAt(u.maxFishes, u.maxFishesStart, level); },
        .price = [](int gain, int level) { return gain * (level + 2) * (level + 2) * 150; },
        .lastLevel = [](const UpgradesConfig& u) { return Last(u.maxFishes); },
        .lastSavedLevel = [](const UpgradesConfig& u) { return Last(u.maxFishes); },
        .effect = Upgrade::Effect::BaitCapacity,
        .multiplierKey = "StrengthMultiplier",
        .multiplier = &ButtonScript::sMultiplier,
        .storedByPaidStep = false,
        .multiplierStep = 0.0f,
        .firstLabel = "+ {0} Fishes",
        .label = "+ {0} {1}",
        .unitKey = nullptr,
        .button = &ButtonScript::strengthButton,
        .valueText = &ButtonScript::StrengthValue,
        .priceText = &ButtonScript::MaxCatchPrice,
        .adMarker = &ButtonScript::rewCatch,
        .offered = &ButtonScript::catchRew,
        .buttonName = "Strength Button",
        .buttonX = 0.0f,
        .buttonSprite = "button_green.svg",
        .icon = "icon_strength.svg",
        .titleKey = "STRENGTH",
    },
    {
        .name = "earn",
        .levelKey = "numEarn",
        .level = &DataManager::numEarn,
        .valueAt =
            [](const UpgradesConfig& u, int index) {
                // The formula gives start + 2, + 5 and + 9 at levels 0, 1 and 2. Here index 64
                // falls back to the start value, as a table would, while the value function below
                // goes on with the formula at level 64.
                return index >= 0 && index <= kLastTableIndex ? EarnFormula(u.offlineEarnStart, index) : u.offlineEarnStart;
            },
        .value = [](const UpgradesConfig& u, int level) { return level < 0 ? u.offlineEarnStart : EarnFormula(u.offlineEarnStart, level); },
        .price = [](int gain, int level) { return (70 * level + 210) * gain; },
        .lastLevel = [](const UpgradesConfig&) { return std::numeric_limits<int>::max(); },
        // The panel ends every upgrade at the line's last level.
        .lastSavedLevel = [](const UpgradesConfig& u) { return std::min(Last(u.lengthLine), kLastTableIndex); },
        .effect = Upgrade::Effect::None,
        // A paid step stores the multiplier as it is.
        .multiplierKey = "OfflineEarnMultiplier",
        .multiplier = &ButtonScript::oMultiplier,
        .storedByPaidStep = true,
        .multiplierStep = 0.0f,
        .firstLabel = "+ {0}/min",
        .label = "+ {0} {1}",
        .unitKey = "PER_MIN",
        .button = &ButtonScript::offlineEarnButton,
        .valueText = &ButtonScript::offlineEarnValueText,
        .priceText = &ButtonScript::offlineEarnPriceText,
        .adMarker = &ButtonScript::rewEarn,
        .offered = &ButtonScript::earnRew,
        .buttonName = "Earnings Button",
        .buttonX = 350.0f,
        .buttonSprite = "button_orange.svg",
        .icon = "icon_earnings.svg",
        .titleKey = "EARNINGS",
    },
}};

}  // namespace

// Callers share the one table by reference, so a pointer to an entry stays valid while the program
// runs.
const std::array<Upgrade, 3>& Upgrade::All() { return kUpgrades; }
