/*
 * Runs the upgrade panel and the trophy, settings, sound and language controls beside it. The
 * upgrade code is written once and reaches each upgrade's widgets through the member pointers in
 * its Upgrade entry. A click either pays with coins or plays a rewarded video; both ways raise the
 * level in DataManager, hand the new value to the hook or bait through Apply and end in
 * CheckUpgradeButtons. That method sets prices, labels, ad markers and button states from the
 * current balance, level and ad readiness, so it has to run after a change to any of them.
 */
#include "economy/ButtonScript.h"

#include <algorithm>
#include <filesystem>

#include "ads/OruAdsManager.h"
#include "core/Tuning.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/TrophyController.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/device/LanguageRules.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

using namespace Engine;

namespace {
// Drops the listeners already on the button first, so that one tap runs this call alone.
void Rebind(UI::Button* button, std::function<void()> call) {
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(call));
}

// `format` with "{0}" replaced by `gain` and "{1}" by `unit`.
std::string Label(const std::string& format, int gain, const std::string& unit) {
    // A mark that the format lacks is skipped, so a label may leave out the unit. With gain 5 and
    // unit "m", "+{0} {1}" becomes "+5 m".
    std::string text = format;
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", std::to_string(gain)}, {"{1}", unit}})
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// The languages that have a file, in a fixed order, for the settings panel's switch.
std::vector<std::string> Languages() {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and NextLanguage then does nothing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("Localization"), error))
        if (entry.path().extension() == ".csv") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the switch step through the languages in the
    // same order each time.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

void ButtonScript::DeclareLinks(Wiring& wiring) const {
    wiring.Need("moveScript", moveScript);
    wiring.Need("baitScript", baitScript);
    wiring.Need("wallet", wallet);
    // Each upgrade's name prefixes its links, so a missing one can be told apart from the same
    // widget of another upgrade. upgradeTutor and versionText are not declared, since the code
    // checks them for null before use.
    for (const Upgrade& upgrade : Upgrade::All()) {
        const std::string name = upgrade.name;
        wiring.Need(name + " button", this->*upgrade.button);
        wiring.Need(name + " value label", this->*upgrade.valueText);
        wiring.Need(name + " price label", this->*upgrade.priceText);
        wiring.Need(name + " ad marker", this->*upgrade.adMarker);
    }
    wiring.Need("trophyPanel", trophyPanel);
    wiring.Need("trophyBook", trophyBook);
    wiring.Need("settingsPanel", settingsPanel);
    wiring.Need("btnOpenTrophy", btnOpenTrophy);
    wiring.Need("btnCloseTrophy", btnCloseTrophy);
    wiring.Need("btnOpenSettings", btnOpenSettings);
    wiring.Need("btnCloseSettings", btnCloseSettings);
    wiring.Need("rateUsBtn", rateUsBtn);
    wiring.Need("rateUs", rateUs);
    wiring.Need("muteButton", muteButton);
    wiring.Need("muteBtnImg", muteBtnImg);
    wiring.Need("btnCheat", btnCheat);
    wiring.Need("vibrationButton", vibrationButton);
    wiring.Need("languageButton", languageButton);
    wiring.Need("languageText", languageText);
    wiring.Need("moneyViewer.wallet", moneyViewer.wallet);
    wiring.Need("moneyViewer.moneyText", moneyViewer.moneyText);
}

void ButtonScript::Start() {
    moneyViewer.Init();
    btnCheat->SetActive(Device::isDevelopmentBuild());
    Rebind(btnCloseTrophy, [this] { CloseTrophyPanel(); });
    Rebind(btnOpenTrophy, [this] { OpenTrophyPanel(); });
    Rebind(btnCloseSettings, [this] { CloseSettings(); });
    Rebind(btnOpenSettings, [this] { OpenSettings(); });
    muteButton->onClick().AddListener([this] { MuteSettings(); });
    rateUsBtn->onClick().AddListener([this] { RateUsBtn(); });
    if (auto* cheat = btnCheat->GetComponent<UI::Button>()) cheat->onClick().AddListener([this] { CheatAddMoney(); });
    vibrationButton->onClick().AddListener([this] { ControlVibration(); });
    languageButton->onClick().AddListener([this] { NextLanguage(); });
    ShowLanguage();
    // The normal sprites are recorded here, before LateUpdate can replace them with the disabled
    // one; they are what a button gets back when it becomes interactable.
    for (const Upgrade& upgrade : Upgrade::All()) {
        UI::Button* button = this->*upgrade.button;
        if (auto* image = button->GetComponent<UI::Image>()) looks_.push_back({button, image->sprite()});
    }
    // Set last, as OnEnable, OnDisable and ShowLanguage use it to tell whether the panel has been
    // set up.
    started_ = true;
}

void ButtonScript::LateUpdate() {
    // The labels Init wrote are English whatever the language; the panel is never drawn with them.
    if (!refreshedOnShow_) {
        refreshedOnShow_ = true;
        CheckUpgradeButtons();
    }
    // Without a disabled sprite the images are left as they are. Otherwise the look follows the
    // interactable flag every frame, so code that changes the flag need not touch the sprite.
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

// Shows the upgrade hint at the first moment an upgrade is affordable and none has been gained
// yet.
void ButtonScript::OnEnable() {
    DataManager* data = DataManager::Instance();
    if (data->CheckForBuyAnyUpgrade() && !data->IsUpgradeTutorPassed() && !data->AnyUpgradesGained()) {
        if (upgradeTutor) {
            // The hint points at a button that can be pressed: the buttons show the balance first.
            if (started_) CheckUpgradeButtons();
            upgradeTutor->SetActive(true);
        }
        // Marked as passed even when there is no hint object, so the conditions are met once only.
        data->IsUpgradeTutorPassed(true);
    }
}

void ButtonScript::OnDisable() {
    // Only a cast hides the panel (the object itself goes inactive); the teardown of the scene,
    // which disables everything as it is, is not one.
    if (!started_ || gameObject().activeSelf()) return;
    DataManager::Instance()->panelPromoShowed(false);
    // The hint is shown once: a cast ends it as a tap on an upgrade does.
    if (upgradeTutor) upgradeTutor->SetActive(false);
}

// Writes the first prices and labels from the saved levels and gives the bait its saved capacity.
// The unit is passed as empty text here; CheckUpgradeButtons later fills in the real one.
void ButtonScript::Init() {
    const DataManager* data = DataManager::Instance();
    for (const Upgrade& upgrade : Upgrade::All()) {
        (this->*upgrade.priceText)->SetText(std::to_string(data->Price(upgrade)));
        (this->*upgrade.valueText)->SetText(Label(upgrade.firstLabel, data->NextGain(upgrade), ""));
    }
    baitScript->updateMaxCatch(data->GetCatch());
    const int64_t balance = wallet->Earnings();
    // Init never makes a button interactable: the first refresh does.
    for (const Upgrade& upgrade : Upgrade::All())
        if (data->Price(upgrade) > balance) (this->*upgrade.button)->SetInteractable(false);
}

// Works in layers, and their order matters: the coin price and balance first, then the ad offer
// over them, then the last level over both. A finished upgrade therefore stays disabled even if
// the player has the coins or an ad is ready.
void ButtonScript::CheckUpgradeButtons() {
    const DataManager* data = DataManager::Instance();
    auto* localization = Oru::Localization::LocalizationService::Instance();
    const UpgradesConfig& config = data->config().upgradesConfig;
    const int64_t balance = wallet->Earnings();
    const bool adReady = OruAdsManager::IsAvailableRewarded();
    // Update compares this with the live state and refreshes again when they differ.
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
        const int gain = data->NextGain(upgrade);
        // An upgrade with a unitKey has a fixed unit; one without counts fishes, whose word form
        // depends on the gain.
        const std::string unit = upgrade.unitKey ? localization->GetTextByKeyAsWritten(upgrade.unitKey)
                                                 : localization->GetPluralTextByKey(keyFishes, gain);
        marker->SetActive(false);
        price->gameObject().SetActive(true);
        price->SetText(std::to_string(cost));
        offered = false;
        value->SetText(Label(upgrade.label, gain, unit));
        button->SetInteractable(balance >= cost);
        // n + 2 is the ordinal number of the step the button would buy: the first step is number 1.
        if (adReady && (level + 2) % config.rewardUpgradeCount == 0) {
            marker->SetActive(true);
            price->gameObject().SetActive(false);
            offered = true;
            // An ad step needs no coins, so the button is enabled even when the balance is below
            // the cost. With rewardUpgradeCount 5, level 3 gives (3 + 2) % 5 = 0, and step 5 is
            // offered for an ad.
            button->SetInteractable(true);
        }
        if (level >= lastLevel) {
            button->SetInteractable(false);
            marker->SetActive(false);
            price->gameObject().SetActive(false);
            value->SetText(localization->GetTextByKey(keyMax));
            offered = false;
        }
    }
}

// Handles a tap on any upgrade. If the step is neither offered for an ad nor affordable, only the
// hint is hidden and the buttons refreshed.
void ButtonScript::OnUpgradeClicked(const Upgrade& upgrade) {
    if (upgradeTutor) upgradeTutor->SetActive(false);
    // The offer and the button states may date from an earlier balance or ad state, so they are
    // renewed before the choice between ad and coins.
    CheckUpgradeButtons();
    DataManager* data = DataManager::Instance();
    if (this->*upgrade.offered) {
        RewardVideo(upgrade);
    } else if (wallet->Earnings() >= data->Price(upgrade)) {
        SoundPlayer::PlayOneShot(clipUpgrade);
        // Paid before Raise, so the amount taken is the price that was just compared with the
        // balance.
        wallet->SpendMoney(data->Price(upgrade));
        data->Raise(upgrade);
        wallet->StoreSettled();
        // Upgrades with this mark also keep a multiplier in the preferences. A multiplierStep of 0
        // stores it without changing it.
        if (upgrade.storedByPaidStep) {
            float& multiplier = this->*upgrade.multiplier;
            if (upgrade.multiplierStep != 0.0f) multiplier += upgrade.multiplierStep;
            Preferences::SetFloat(upgrade.multiplierKey, multiplier);
        }
        Preferences::Save();
        Apply(upgrade);
    }
    CheckUpgradeButtons();
}

// Passes the raised value to the running game. It must follow Raise, because it reads the value
// back from DataManager; an upgrade without an effect here lives in the saved data alone.
void ButtonScript::Apply(const Upgrade& upgrade) {
    const DataManager* data = DataManager::Instance();
    switch (upgrade.effect) {
        case Upgrade::Effect::HookDepth:
            moveScript->updateLength(data->Value(upgrade));
            break;
        case Upgrade::Effect::BaitCapacity:
            baitScript->updateMaxCatch(data->Value(upgrade));
            break;
        case Upgrade::Effect::None: break;
    }
}

void ButtonScript::RewardVideo(const Upgrade& upgrade) {
    // The callback runs after this call has returned, so it holds a pointer to the upgrade, which
    // must outlive the video.
    const Upgrade* which = &upgrade;
    if (OruAdsManager::Instance)
        OruAdsManager::Instance->ShowRewarded([this, which] { GiveReward(*which); }, [this] { CheckUpgradeButtons(); }, nullptr);
    else
        CheckUpgradeButtons();
}

// The free counterpart of the paid step: the level rises and takes effect, but the wallet is not
// touched.
void ButtonScript::GiveReward(const Upgrade& upgrade) {
    SoundPlayer::PlayOneShot(clipUpgrade);
    DataManager::Instance()->Raise(upgrade);
    Apply(upgrade);
    CheckUpgradeButtons();
}

// These named entry points pick an upgrade and forward to the shared methods, so behaviour common
// to the upgrades belongs there and not here.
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
    // The cells are refreshed before the panel becomes visible.
    if (trophyBook) trophyBook->RefreshCell();
    trophyPanel->SetActive(true);
}

void ButtonScript::CloseTrophyPanel() {
    SoundPlayer::PlayOneShot(clipOpen);
    if (trophyBook) trophyBook->RefreshCell();
    trophyPanel->SetActive(false);
}

void ButtonScript::OpenSettings() {
    SoundPlayer::PlayOneShot(clipOpen);
    settingsPanel->SetActive(true);
}

void ButtonScript::CloseSettings() {
    SoundPlayer::PlayOneShot(clipOpen);
    settingsPanel->SetActive(false);
}

// Muting acts on the master volume, so individual sources keep playing and are heard again at the
// point they have reached. Unmuting sets full volume, not an earlier level.
void ButtonScript::MuteSettings() {
    if (isMute) {
        muteBtnImg->SetSprite(unMuteSprite);
        AudioListener::SetMasterVolume(1.0f);
        isMute = false;
    } else {
        muteBtnImg->SetSprite(muteSprite);
        AudioListener::SetMasterVolume(0.0f);
        isMute = true;
    }
}

void ButtonScript::RateUsBtn() {
    if (rateUs) rateUs->Open();
}

void ButtonScript::CheatAddMoney() {
    wallet->AddMoney(Tuning::Panel::kCheatMoney);
    // Without a refresh the buttons would stay greyed until the next payout.
    CheckUpgradeButtons();
}

void ButtonScript::ControlVibration() {
    baitScript->ControlVibration();
}

void ButtonScript::NextLanguage() {
    const std::vector<std::string> names = Languages();
    if (names.empty()) return;
    auto* localization = Oru::Localization::LocalizationService::Instance();
    auto it = std::find(names.begin(), names.end(), localization->Localization());
    // Wraps around after the last name: with three languages, index 2 leads to (2 + 1) % 3 = 0. A
    // current language without a file in the list leads to the first one.
    const size_t next = it == names.end() ? 0 : (static_cast<size_t>(it - names.begin()) + 1) % names.size();
    localization->Localization(names[next]);
    // Called after the switch, since it reads the current language back from the service.
    ShowLanguage();
}

void ButtonScript::ShowLanguage() {
    // Each language by its own name, so that a player who cannot read the current one finds theirs.
    const std::string& shown = Oru::Localization::LocalizationService::Instance()->Localization();
    const std::string id = DeviceLanguage::LocaleIdOf(shown);
    // A language without a known locale id is shown under the name the service uses for it.
    languageText->SetText(id.empty() ? shown : LanguageRules::NativeName(id));
    // The version line is translated too, so it is rebuilt on each language change. Start calls
    // this method before started_ is set, which skips the button refresh below.
    if (versionText) {
        std::string line = Oru::Localization::LocalizationService::Instance()->GetTextByKey("VERSION");
        if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, Device::version());
        versionText->SetText(std::move(line));
    }
    // The other texts of the panel changed language with it.
    if (started_) CheckUpgradeButtons();
}
