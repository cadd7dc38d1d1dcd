#include "economy/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsChecker.h"
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/ButtonScript.h"
#include "economy/OfflineEarningTimer.h"
#include "fish/BaitScript.h"
#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIDebugLabel.h"

namespace {
// The tables are laid out for 64 levels; an index past them reads the start value.
constexpr int kLastTableIndex = 63;
}  // namespace

const MainConfig& DataManager::config() const { return mainConfig ? *mainConfig : MainConfig::Shipped(); }

int DataManager::GetLengthNum(int index) const {
    const UpgradesConfig& u = config().upgradesConfig;
    if (index >= 0 && index <= kLastTableIndex && static_cast<size_t>(index) < u.lengthLine.size())
        return u.lengthLine[static_cast<size_t>(index)];
    return u.lengthStart;
}

int DataManager::GetCatchNum(int index) const {
    const UpgradesConfig& u = config().upgradesConfig;
    if (index >= 0 && index <= kLastTableIndex && static_cast<size_t>(index) < u.maxFishes.size())
        return u.maxFishes[static_cast<size_t>(index)];
    return u.maxFishesStart;
}

int DataManager::GetEarnNum(int index) const {
    const int start = config().upgradesConfig.offlineEarnStart;
    if (index >= 0 && index <= kLastTableIndex) return start + 2 + index * (index + 1) / 2 + 2 * index;
    return start;
}

int DataManager::GetLength() const {
    const UpgradesConfig& u = config().upgradesConfig;
    if (numLength < 0) return u.lengthStart;
    return u.lengthLine[static_cast<size_t>(numLength)];
}

int DataManager::GetCatch() const {
    const UpgradesConfig& u = config().upgradesConfig;
    if (numCatch < 0) return u.maxFishesStart;
    return u.maxFishes[static_cast<size_t>(numCatch)];
}

int DataManager::GetEarn() const {
    const int start = config().upgradesConfig.offlineEarnStart;
    if (numEarn < 0) return start;
    int earn = start + 2;
    for (int k = 0; k < numEarn; ++k) earn += numEarn - k + 2;
    return earn;
}

int DataManager::GetLengthValue() const { return GetLengthNum(numLength + 1) - GetLengthNum(numLength); }
int DataManager::GetCatchValue() const { return GetCatchNum(numCatch + 1) - GetCatchNum(numCatch); }
int DataManager::GetEarnValue() const { return GetEarnNum(numEarn + 1) - GetEarnNum(numEarn); }

int DataManager::GetPriceLength() const { return GetLengthValue() * (numLength + 2) * 130; }
int DataManager::GetPriceCatch() const { return GetCatchValue() * (numCatch + 2) * (numCatch + 2) * 150; }
int DataManager::GetPriceEarn() const { return (70 * numEarn + 210) * GetEarnValue(); }

void DataManager::UpLength() {
    if (numLength >= static_cast<int>(config().upgradesConfig.lengthLine.size()) - 1) return;
    Engine::Preferences::SetInt("numLength", ++numLength);
}

void DataManager::UpCatch() {
    if (numCatch >= static_cast<int>(config().upgradesConfig.maxFishes.size()) - 1) return;
    Engine::Preferences::SetInt("numCatch", ++numCatch);
}

void DataManager::UpEarn() { Engine::Preferences::SetInt("numEarn", ++numEarn); }

bool DataManager::CheckForBuyAnyUpgrade() const {
    const int64_t balance = BaitScript::instance ? BaitScript::instance->earnings : 0;
    return balance >= GetPriceCatch() || balance >= GetPriceEarn() || balance >= GetPriceLength();
}

bool DataManager::AnyUpgradesGained() const { return numCatch >= 0 || numEarn >= 0 || numLength >= 0; }

int DataManager::CatchCount() const { return Engine::Preferences::GetInt("CATCH_COUNT", 0); }

void DataManager::CatchCount(int value) {
    Engine::Preferences::SetInt("CATCH_COUNT", value);
    Engine::Log::Info("CatchCount: " + std::to_string(value));
}

bool DataManager::IsUpgradeTutorPassed() const { return Engine::Preferences::GetInt("UPGRADE_TUTOR_PASSED", 0) != 0; }

void DataManager::IsUpgradeTutorPassed(bool value) { Engine::Preferences::SetInt("UPGRADE_TUTOR_PASSED", value ? 1 : 0); }

void DataManager::panelPromoShowed(bool value) {
    _panelShowed = value;
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return;
    if (value)
        ads->HideBanner();
    else
        ads->ShowBanner();
}

int DataManager::BoundedLevel(int saved, int last) { return std::clamp(saved, -1, std::max(last, -1)); }

int DataManager::LoadLevel(const char* key, int last) {
    const int saved = Engine::Preferences::GetInt(key, -1);
    const int level = BoundedLevel(saved, last);
    if (level != saved)
        Engine::Log::Warning("DataManager: the saved " + std::string(key) + " " + std::to_string(saved) +
                             " is outside its table; using " + std::to_string(level));
    return level;
}

void DataManager::Start() {
    const UpgradesConfig& u = config().upgradesConfig;
    // Offline earnings have no table; the panel ends them at the line's last level.
    const int lastLength = static_cast<int>(u.lengthLine.size()) - 1;
    numCatch = LoadLevel("numCatch", static_cast<int>(u.maxFishes.size()) - 1);
    numLength = LoadLevel("numLength", lastLength);
    numEarn = LoadLevel("numEarn", std::min(lastLength, kLastTableIndex));
    if (MoveScript::instance) MoveScript::instance->Init();
    if (btnScr) btnScr->Init();
    if (auto* offline = scene().FindObjectOfType<OfflineEarningTimer>()) offline->Init();
    if (BaitScript::instance) BaitScript::instance->Init();
}

void DataManager::Update() {
    if (!Engine::Device::isDevelopmentBuild()) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(AdsChecker::Instance()->GetTimeForNextAds()));
    Engine::UI::DrawDebugLabel(scene(), 50.0f, 50.0f, std::string("NextAds=") + seconds, Engine::Color{1.0f, 0.0f, 0.0f, 1.0f},
                               guiFontSize);
}
