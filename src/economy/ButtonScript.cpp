#include "economy/ButtonScript.h"

#include <algorithm>
#include <filesystem>

#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

using namespace Engine;

namespace {
constexpr int64_t kCheatMoney = 1000000;

void SetText(UI::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void Rebind(UI::Button* button, std::function<void()> call) {
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(call));
}

// `format` with "{0}" replaced by `gain` and "{1}" by `unit`.
std::string Label(const std::string& format, int gain, const std::string& unit) {
    std::string text = format;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", std::to_string(gain)}, {"{1}", unit}})
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// The languages that have a file, in a fixed order, for the settings panel's switch.
std::vector<std::string> Languages() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("Localization"), error))
        if (entry.path().extension() == ".csv") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

void ButtonScript::Start() {
    moneyViewer.Init();
    if (btnCheat) btnCheat->SetActive(Device::isDevelopmentBuild());
    Rebind(btnCloseTrophy, [this] { CloseTrophyPanel(); });
    Rebind(btnOpenTrophy, [this] { OpenTrophyPanel(); });
    Rebind(btnCloseSettings, [this] { CloseSettings(); });
    Rebind(btnOpenSettings, [this] { OpenSettings(); });
    if (muteButton) muteButton->onClick().AddListener([this] { MuteSettings(); });
    if (rateUsBtn) rateUsBtn->onClick().AddListener([this] { RateUsBtn(); });
    if (btnCheat)
        if (auto* cheat = btnCheat->GetComponent<UI::Button>()) cheat->onClick().AddListener([this] { CheatAddMoney(); });
    if (vibrationButton) vibrationButton->onClick().AddListener([this] { ControlVibration(); });
    if (languageButton) languageButton->onClick().AddListener([this] { NextLanguage(); });
    ShowLanguage();
    for (const Upgrade& upgrade : Upgrade::All())
        if (UI::Button* button = this->*upgrade.button)
            if (auto* image = button->GetComponent<UI::Image>()) looks_.push_back({button, image->sprite()});
    started_ = true;
}

void ButtonScript::LateUpdate() {
    if (disabledSprite.path().empty()) return;
    for (const Look& look : looks_)
        if (auto* image = look.button->GetComponent<UI::Image>())
            image->SetSprite(look.button->interactable() ? look.normal : disabledSprite);
}

void ButtonScript::Update() {
    moneyViewer.UpdateMoney();
    // A step is offered for an ad only while one is ready: when the ad goes (shown elsewhere, or
    // never loaded) the step costs coins again, and when one loads it is offered again.
    if (OruAdsManager::IsAvailableRewarded() != rewardedReadyAtRefresh) CheckUpgradeButtons();
}

void ButtonScript::OnDestroy() { moneyViewer.Detach(); }

void ButtonScript::OnEnable() {
    DataManager* data = DataManager::Instance();
    if (data->CheckForBuyAnyUpgrade() && !data->IsUpgradeTutorPassed() && !data->AnyUpgradesGained()) {
        if (upgradeTutor) upgradeTutor->SetActive(true);
        data->IsUpgradeTutorPassed(true);
    }
}

void ButtonScript::OnDisable() {
    // Only a cast hides the panel (the object itself goes inactive); the teardown of the scene,
    // which disables everything as it is, is not one.
    if (!started_ || gameObject().activeSelf()) return;
    DataManager::Instance()->panelPromoShowed(false);
}

void ButtonScript::Init() {
    const DataManager* data = DataManager::Instance();
    for (const Upgrade& upgrade : Upgrade::All()) {
        SetText(this->*upgrade.priceText, std::to_string(data->Price(upgrade)));
        SetText(this->*upgrade.valueText, Label(upgrade.firstLabel, data->NextGain(upgrade), ""));
    }
    if (baitScript) baitScript->updateMaxCatch(data->GetCatch());
    const int64_t balance = wallet ? wallet->Earnings() : 0;
    // Init never makes a button interactable: the first refresh does.
    for (const Upgrade& upgrade : Upgrade::All())
        if (UI::Button* button = this->*upgrade.button; button && data->Price(upgrade) > balance)
            button->SetInteractable(false);
}

void ButtonScript::CheckUpgradeButtons() {
    const DataManager* data = DataManager::Instance();
    auto* localization = Oru::Localization::LocalizationService::Instance();
    const UpgradesConfig& config = data->config().upgradesConfig;
    const int64_t balance = wallet ? wallet->Earnings() : 0;
    const bool adReady = OruAdsManager::IsAvailableRewarded();
    rewardedReadyAtRefresh = adReady;
    // The line's last level ends all three upgrades.
    const int lastLevel = static_cast<int>(config.lengthLine.size()) - 1;
    for (const Upgrade& upgrade : Upgrade::All()) {
        GameObject* marker = this->*upgrade.adMarker;
        UI::Text* value = this->*upgrade.valueText;
        UI::Text* price = this->*upgrade.priceText;
        UI::Button* button = this->*upgrade.button;
        bool& offered = this->*upgrade.offered;
        const int level = data->Level(upgrade);
        const int cost = data->Price(upgrade);
        const bool hasUnit = std::string_view(upgrade.label).find("{1}") != std::string_view::npos;
        const std::string unit = hasUnit ? localization->GetTextByKey(keyFishes) : "";
        if (marker) marker->SetActive(false);
        if (price) {
            price->gameObject().SetActive(true);
            price->SetText(std::to_string(cost));
        }
        offered = false;
        if (value) value->SetText(Label(upgrade.label, data->NextGain(upgrade), unit));
        if (button) button->SetInteractable(balance >= cost);
        // n + 2 is the ordinal number of the step the button would buy: the first step is number 1.
        if (adReady && (level + 2) % config.rewardUpgradeCount == 0) {
            if (marker) marker->SetActive(true);
            if (price) price->gameObject().SetActive(false);
            offered = true;
            if (button) button->SetInteractable(true);
        }
        if (level >= lastLevel) {
            if (button) button->SetInteractable(false);
            if (marker) marker->SetActive(false);
            if (price) price->gameObject().SetActive(false);
            if (value) value->SetText(localization->GetTextByKey(keyMax));
            offered = false;
        }
    }
}

void ButtonScript::OnUpgradeClicked(const Upgrade& upgrade) {
    CheckUpgradeButtons();
    DataManager* data = DataManager::Instance();
    if (this->*upgrade.offered) {
        RewardVideo(upgrade);
    } else if (wallet && wallet->Earnings() >= data->Price(upgrade)) {
        SoundPlayer::PlayOneShot(clipUpgrade);
        wallet->SpendMoney(data->Price(upgrade));
        data->Raise(upgrade);
        wallet->StoreSettled();
        if (upgrade.multiplierKey) {
            float& multiplier = this->*upgrade.multiplier;
            if (upgrade.multiplierStep != 0.0f) multiplier += upgrade.multiplierStep;
            Preferences::SetFloat(upgrade.multiplierKey, multiplier);
        }
        Preferences::Save();
        Apply(upgrade);
    }
    CheckUpgradeButtons();
}

void ButtonScript::Apply(const Upgrade& upgrade) {
    const DataManager* data = DataManager::Instance();
    switch (upgrade.effect) {
        case Upgrade::Effect::HookDepth:
            if (moveScript) moveScript->updateLength(data->Value(upgrade));
            break;
        case Upgrade::Effect::BaitCapacity:
            if (baitScript) baitScript->updateMaxCatch(data->Value(upgrade));
            break;
        case Upgrade::Effect::None: break;
    }
}

void ButtonScript::RewardVideo(const Upgrade& upgrade) {
    const Upgrade* which = &upgrade;
    if (OruAdsManager::Instance)
        OruAdsManager::Instance->ShowRewarded([this, which] { GiveReward(*which); }, [this] { CheckUpgradeButtons(); }, nullptr);
    else
        CheckUpgradeButtons();
}

void ButtonScript::GiveReward(const Upgrade& upgrade) {
    SoundPlayer::PlayOneShot(clipUpgrade);
    DataManager::Instance()->Raise(upgrade);
    Apply(upgrade);
    CheckUpgradeButtons();
}

void ButtonScript::onClickDepth() { OnUpgradeClicked(Upgrade::Length()); }
void ButtonScript::onClickStrength() { OnUpgradeClicked(Upgrade::Catch()); }
void ButtonScript::onClickOfflineEarn() { OnUpgradeClicked(Upgrade::Earn()); }
void ButtonScript::RewardVideoDepth() { RewardVideo(Upgrade::Length()); }
void ButtonScript::RewardVideoCatch() { RewardVideo(Upgrade::Catch()); }
void ButtonScript::RewardVideoEarn() { RewardVideo(Upgrade::Earn()); }
void ButtonScript::GiveRewardDepth() { GiveReward(Upgrade::Length()); }
void ButtonScript::GiveRewardCatch() { GiveReward(Upgrade::Catch()); }
void ButtonScript::GiveRewardEarn() { GiveReward(Upgrade::Earn()); }
void ButtonScript::NotGiveRewardDepth() { CheckUpgradeButtons(); }
void ButtonScript::NotGiveRewardCatch() { CheckUpgradeButtons(); }
void ButtonScript::NotGiveEarn() { CheckUpgradeButtons(); }

void ButtonScript::OpenTrophyPanel() {
    SoundPlayer::PlayOneShot(clipOpen);
    if (trophyPanel) trophyPanel->SetActive(true);
}

void ButtonScript::CloseTrophyPanel() {
    SoundPlayer::PlayOneShot(clipOpen);
    if (trophyPanel) trophyPanel->SetActive(false);
}

void ButtonScript::OpenSettings() {
    SoundPlayer::PlayOneShot(clipOpen);
    if (settingsPanel) settingsPanel->SetActive(true);
}

void ButtonScript::CloseSettings() {
    SoundPlayer::PlayOneShot(clipOpen);
    if (settingsPanel) settingsPanel->SetActive(false);
}

void ButtonScript::MuteSettings() {
    if (isMute) {
        if (muteBtnImg) muteBtnImg->SetSprite(unMuteSprite);
        AudioListener::SetMasterVolume(1.0f);
        isMute = false;
    } else {
        if (muteBtnImg) muteBtnImg->SetSprite(muteSprite);
        AudioListener::SetMasterVolume(0.0f);
        isMute = true;
    }
}

void ButtonScript::RateUsBtn() { Log::Info("ButtonScript: rating is unavailable until the rating dialog exists"); }

void ButtonScript::CheatAddMoney() {
    if (wallet) wallet->AddMoney(kCheatMoney);
    // Without a refresh the buttons would stay greyed until the next payout.
    CheckUpgradeButtons();
}

void ButtonScript::ControlVibration() {
    if (baitScript) baitScript->ControlVibration();
}

void ButtonScript::NextLanguage() {
    const std::vector<std::string> names = Languages();
    if (names.empty()) return;
    auto* localization = Oru::Localization::LocalizationService::Instance();
    auto it = std::find(names.begin(), names.end(), localization->Localization());
    const size_t next = it == names.end() ? 0 : (static_cast<size_t>(it - names.begin()) + 1) % names.size();
    localization->Localization(names[next]);
    ShowLanguage();
}

void ButtonScript::ShowLanguage() {
    SetText(languageText, Oru::Localization::LocalizationService::Instance()->Localization());
}
