/*
 * Keeps the upgrade levels in memory and in the preferences, and derives values, gains and prices
 * from them through the Upgrade descriptions and the config. Start loads the levels first, because
 * controllers it then initialises are given, or ask for, values computed from them. Afterwards
 * Raise is the path by which a level grows; the named getters and Up methods only choose an
 * Upgrade and forward to the generic ones. The cast count and the tutorial flag are not cached
 * here but fetched on each call.
 */
#include "economy/DataManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsChecker.h"
#include "ads/OruAdsManager.h"
#include "cycle/CastCount.h"
#include "cycle/MoveScript.h"
#include "economy/IUpgradePanel.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UIDebugLabel.h"
#include "publisher/FacebookManager.h"

const MainConfig& DataManager::config() const { return mainConfig ? *mainConfig : MainConfig::Shipped(); }

int DataManager::Level(const Upgrade& upgrade) const { return this->*upgrade.level; }

int DataManager::Value(const Upgrade& upgrade) const { return upgrade.value(config().upgradesConfig, Level(upgrade)); }

// The gain is the difference of two neighbouring steps: at level −1, before any purchase, it is
// valueAt(0) minus valueAt(−1).
int DataManager::NextGain(const Upgrade& upgrade) const {
    const UpgradesConfig& u = config().upgradesConfig;
    const int level = Level(upgrade);
    return upgrade.valueAt(u, level + 1) - upgrade.valueAt(u, level);
}

int DataManager::Price(const Upgrade& upgrade) const { return upgrade.price(NextGain(upgrade), Level(upgrade)); }

void DataManager::Raise(const Upgrade& upgrade) {
    // A reference to the member, so the increment below changes the level in memory and stores
    // that same new number: from −1 it stores 0.
    int& level = this->*upgrade.level;
    if (level >= upgrade.lastLevel(config().upgradesConfig)) return;
    Engine::Preferences::SetInt(upgrade.levelKey, ++level);
}

int DataManager::GetLength() const { return Value(Upgrade::Length()); }
int DataManager::GetCatch() const { return Value(Upgrade::Catch()); }
int DataManager::GetEarn() const { return Value(Upgrade::Earn()); }
int DataManager::GetLengthValue() const { return NextGain(Upgrade::Length()); }
int DataManager::GetCatchValue() const { return NextGain(Upgrade::Catch()); }
int DataManager::GetEarnValue() const { return NextGain(Upgrade::Earn()); }
int DataManager::GetPriceLength() const { return Price(Upgrade::Length()); }
int DataManager::GetPriceCatch() const { return Price(Upgrade::Catch()); }
int DataManager::GetPriceEarn() const { return Price(Upgrade::Earn()); }
void DataManager::UpLength() { Raise(Upgrade::Length()); }
void DataManager::UpCatch() { Raise(Upgrade::Catch()); }
void DataManager::UpEarn() { Raise(Upgrade::Earn()); }

bool DataManager::CheckForBuyAnyUpgrade() const {
    const int64_t balance = wallet ? wallet->Earnings() : 0;
    return balance >= GetPriceCatch() || balance >= GetPriceEarn() || balance >= GetPriceLength();
}

bool DataManager::AnyUpgradesGained() const {
    return std::any_of(Upgrade::All().begin(), Upgrade::All().end(), [this](const Upgrade& u) { return Level(u) >= 0; });
}

int DataManager::CatchCount() const { return CastCount::Get(); }

void DataManager::CatchCount(int value) { CastCount::Set(value); }

bool DataManager::IsUpgradeTutorPassed() const { return Engine::Preferences::GetInt("UPGRADE_TUTOR_PASSED", 0) != 0; }

void DataManager::IsUpgradeTutorPassed(bool value) { Engine::Preferences::SetInt("UPGRADE_TUTOR_PASSED", value ? 1 : 0); }

void DataManager::panelPromoShowed(bool value) {
    // Recorded before the ads check, so the flag is kept even when there is no ads manager.
    _panelShowed = value;
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return;
    if (value)
        ads->HideBanner();
    else
        ads->ShowBanner();
}

// std::clamp needs a lower bound that is not above the upper one, hence the inner max: with last 9
// a saved 40 becomes 9, and with last −5 every level becomes −1.
int DataManager::BoundedLevel(int saved, int last) { return std::clamp(saved, -1, std::max(last, -1)); }

void DataManager::LoadLevel(const Upgrade& upgrade) {
    // A missing key reads as −1, which is in range, so a fresh install gives no warning.
    const int saved = Engine::Preferences::GetInt(upgrade.levelKey, -1);
    const int level = BoundedLevel(saved, upgrade.lastSavedLevel(config().upgradesConfig));
    if (level != saved)
        Engine::Log::Warning("DataManager: the saved " + std::string(upgrade.levelKey) + " " + std::to_string(saved) +
                             " is outside its table; using " + std::to_string(level));
    // Only the member gets the bounded level; the saved number stays as it was until Raise writes
    // the key.
    this->*upgrade.level = level;
}

void DataManager::DeclareLinks(Engine::Wiring& wiring) const {
    wiring.Need("btnScr", btnScr);
    wiring.Need("earningTimer", earningTimer);
    wiring.Need("moveScript", moveScript);
    wiring.Need("baitScript", baitScript);
    wiring.Need("wallet", wallet);
}

void DataManager::Start() {
    for (const Upgrade& upgrade : Upgrade::All()) LoadLevel(upgrade);
    if (moveScript) moveScript->Init(GetLength());
    if (btnScr) {
        btnScr->CheckUpgradeButtons();
        btnScr->Init();
    }
    // Init asks this object for the earn value when it works out an absence, so the earn level
    // must be loaded by now.
    if (earningTimer) earningTimer->Init();
    if (baitScript) baitScript->Init(GetCatch());
    FacebookManager::Activate();
}

void DataManager::Update() {
    if (!Engine::Device::isDevelopmentBuild()) return;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(AdsChecker::Instance()->GetTimeForNextAds()));
    Engine::UI::DrawDebugLabel(scene(), 50.0f, 50.0f, std::string("NextAds=") + seconds, Engine::Color{1.0f, 0.0f, 0.0f, 1.0f},
                               guiFontSize);
}
