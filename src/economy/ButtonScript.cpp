#include "economy/ButtonScript.h"

#include <algorithm>
#include <filesystem>

#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "fish/BaitScript.h"
#include "platform/storage/Assets.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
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
    for (UI::Button* button : {lengthButton, strengthButton, offlineEarnButton})
        if (button)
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
    if (moveScript && OruAdsManager::IsAvailableRewarded() != moveScript->rewardedReadyAtRefresh) Refresh();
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
    DataManager* data = DataManager::Instance();
    SetText(DepthPrice, std::to_string(data->GetPriceLength()));
    SetText(DepthValue, "+ " + std::to_string(data->GetLengthValue()) + "m");
    SetText(MaxCatchPrice, std::to_string(data->GetPriceCatch()));
    SetText(StrengthValue, "+ " + std::to_string(data->GetCatchValue()) + " Fishes");
    SetText(offlineEarnPriceText, std::to_string(data->GetPriceEarn()));
    SetText(offlineEarnValueText, "+ " + std::to_string(data->GetEarnValue()) + "/min");
    if (hook) {
        moveScript = hook->GetComponent<MoveScript>();
        baitScript = hook->GetComponentInChildren<BaitScript>();
    }
    if (baitScript) baitScript->updateMaxCatch(data->GetCatch());
    const int64_t balance = baitScript ? baitScript->earnings : 0;
    if (lengthButton && data->GetPriceLength() > balance) lengthButton->SetInteractable(false);
    if (strengthButton && data->GetPriceCatch() > balance) strengthButton->SetInteractable(false);
    if (offlineEarnButton && data->GetPriceEarn() > balance) offlineEarnButton->SetInteractable(false);
}

void ButtonScript::Refresh() {
    if (moveScript) moveScript->CheckUpgradeButtons();
}

void ButtonScript::onClickDepth() {
    Refresh();
    DataManager* data = DataManager::Instance();
    if (depthRew) {
        RewardVideoDepth();
    } else if (baitScript && baitScript->earnings >= data->GetPriceLength()) {
        SoundPlayer::PlayOneShot(clipUpgrade);
        baitScript->SpendMoney(data->GetPriceLength());
        data->UpLength();
        lMultiplier += 0.01f;
        Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(baitScript->earnings)));
        Preferences::SetFloat("LengthMultiplier", lMultiplier);
        Preferences::Save();
        if (moveScript) moveScript->updateLength(data->GetLength());
    }
    Refresh();
}

void ButtonScript::onClickStrength() {
    Refresh();
    DataManager* data = DataManager::Instance();
    if (catchRew) {
        RewardVideoCatch();
    } else if (baitScript && baitScript->earnings >= data->GetPriceCatch()) {
        SoundPlayer::PlayOneShot(clipUpgrade);
        baitScript->SpendMoney(data->GetPriceCatch());
        data->UpCatch();
        Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(baitScript->earnings)));
        Preferences::Save();
        baitScript->updateMaxCatch(data->GetCatch());
    }
    Refresh();
}

void ButtonScript::onClickOfflineEarn() {
    Refresh();
    DataManager* data = DataManager::Instance();
    if (earnRew) {
        RewardVideoEarn();
    } else if (baitScript && baitScript->earnings >= data->GetPriceEarn()) {
        SoundPlayer::PlayOneShot(clipUpgrade);
        baitScript->SpendMoney(data->GetPriceEarn());
        data->UpEarn();
        Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(baitScript->earnings)));
        Preferences::SetFloat("OfflineEarnMultiplier", oMultiplier);
        Preferences::Save();
    }
    Refresh();
}

void ButtonScript::RewardVideoDepth() {
    if (OruAdsManager::Instance)
        OruAdsManager::Instance->ShowRewarded([this] { GiveRewardDepth(); }, [this] { NotGiveRewardDepth(); }, nullptr);
    else
        NotGiveRewardDepth();
}

void ButtonScript::RewardVideoCatch() {
    if (OruAdsManager::Instance)
        OruAdsManager::Instance->ShowRewarded([this] { GiveRewardCatch(); }, [this] { NotGiveRewardCatch(); }, nullptr);
    else
        NotGiveRewardCatch();
}

void ButtonScript::RewardVideoEarn() {
    if (OruAdsManager::Instance)
        OruAdsManager::Instance->ShowRewarded([this] { GiveRewardEarn(); }, [this] { NotGiveEarn(); }, nullptr);
    else
        NotGiveEarn();
}

void ButtonScript::GiveRewardDepth() {
    SoundPlayer::PlayOneShot(clipUpgrade);
    DataManager* data = DataManager::Instance();
    data->UpLength();
    if (moveScript) moveScript->updateLength(data->GetLength());
    NotGiveRewardDepth();
}

void ButtonScript::GiveRewardCatch() {
    SoundPlayer::PlayOneShot(clipUpgrade);
    DataManager* data = DataManager::Instance();
    data->UpCatch();
    if (baitScript) baitScript->updateMaxCatch(data->GetCatch());
    NotGiveRewardCatch();
}

void ButtonScript::GiveRewardEarn() {
    SoundPlayer::PlayOneShot(clipUpgrade);
    DataManager::Instance()->UpEarn();
    NotGiveEarn();
}

void ButtonScript::NotGiveRewardDepth() { Refresh(); }
void ButtonScript::NotGiveRewardCatch() { Refresh(); }
void ButtonScript::NotGiveEarn() { Refresh(); }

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
    if (BaitScript::instance) BaitScript::instance->AddMoney(kCheatMoney);
    // Without a refresh the buttons would stay greyed until the next payout.
    Refresh();
}

void ButtonScript::ControlVibration() {
    if (BaitScript::instance) BaitScript::instance->ControlVibration();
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
