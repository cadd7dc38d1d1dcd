#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/IUpgradePanel.h"
#include "economy/MoneyViewer.h"
#include "platform/scene/Component.h"
#include "platform/drawing/Sprite.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class GameObject;
class RateUsDialog;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
class BaitScript;
class MoveScript;
class TrophyController;
class Wallet;
struct Upgrade;

// The upgrade panel between casts: buys line length, catch limit and offline earnings with coins,
// or every rewardUpgradeCount-th step for a rewarded ad, and runs the panel's other buttons (trophy
// book, settings with sound, vibration and language, rating, the development money button).
// CheckUpgradeButtons refreshes what it shows.
class ButtonScript : public Engine::Component, public IUpgradePanel, public Engine::Wiring::Linked {
public:
    // Partners, handed over by the builder.
    MoveScript* moveScript = nullptr;  // a length step sets the hook's depth
    BaitScript* baitScript = nullptr;  // a catch step sets the bait's capacity; the vibration switch
    Wallet* wallet = nullptr;

    // The upgrade buttons and what is written on them; Upgrade names which belongs to which.
    Engine::UI::Button* lengthButton = nullptr;
    Engine::UI::Button* strengthButton = nullptr;
    Engine::UI::Button* offlineEarnButton = nullptr;
    Engine::UI::Text* DepthValue = nullptr;
    Engine::UI::Text* DepthPrice = nullptr;
    Engine::UI::Text* StrengthValue = nullptr;
    Engine::UI::Text* MaxCatchPrice = nullptr;
    Engine::UI::Text* offlineEarnValueText = nullptr;
    Engine::UI::Text* offlineEarnPriceText = nullptr;
    // The markers that show a step is offered for a rewarded ad, and whether it is.
    Engine::GameObject* rewLength = nullptr;
    Engine::GameObject* rewCatch = nullptr;
    Engine::GameObject* rewEarn = nullptr;
    bool depthRew = false;
    bool catchRew = false;
    bool earnRew = false;
    // Whether a rewarded ad was ready when CheckUpgradeButtons last ran; the panel refreshes when
    // that changes, so an ad offer never outlives its ad.
    bool rewardedReadyAtRefresh = false;
    // The localization keys of the fish word and of the last level's text.
    std::string keyFishes = "FISH_UNIT";
    std::string keyMax = "MAX";
    // The unaffordable look: an upgrade button shows this sprite while it cannot be pressed.
    Engine::Sprite disabledSprite;
    MoneyViewer moneyViewer;  // the money label
    // Stored with every save; nothing computes with them.
    static constexpr float kFirstRunMultiplier = 1.25f;
    float lMultiplier = kFirstRunMultiplier;
    float sMultiplier = kFirstRunMultiplier;
    float oMultiplier = kFirstRunMultiplier;

    // The dialogs and the panel's other buttons.
    Engine::GameObject* trophyPanel = nullptr;
    TrophyController* trophyBook = nullptr;  // its pages are refreshed as the panel opens and closes
    Engine::GameObject* settingsPanel = nullptr;
    Engine::UI::Button* btnOpenTrophy = nullptr;
    Engine::UI::Button* btnCloseTrophy = nullptr;
    Engine::UI::Button* btnOpenSettings = nullptr;
    Engine::UI::Button* btnCloseSettings = nullptr;
    Engine::UI::Button* rateUsBtn = nullptr;
    Engine::RateUsDialog* rateUs = nullptr;  // the rate-us dialog the rate button opens
    Engine::UI::Button* muteButton = nullptr;
    Engine::UI::Image* muteBtnImg = nullptr;
    Engine::Sprite muteSprite;
    Engine::Sprite unMuteSprite;
    bool isMute = false;
    Engine::UI::Button* vibrationButton = nullptr;
    Engine::UI::Button* languageButton = nullptr;
    Engine::UI::Text* languageText = nullptr;
    Engine::UI::Text* versionText = nullptr;     // optional: the settings panel's "Version 0.1.0"
    Engine::GameObject* upgradeTutor = nullptr;  // optional: the one-time upgrade hint
    Engine::GameObject* btnCheat = nullptr;      // the development money button
    std::shared_ptr<Engine::AudioClip> clipOpen;
    std::shared_ptr<Engine::AudioClip> clipUpgrade;

    void Init() override;
    // Refreshes the panel: labels, affordability and the steps offered for a rewarded ad.
    void CheckUpgradeButtons() override;
    void onClickDepth();
    void onClickStrength();
    void onClickOfflineEarn();
    void RewardVideoDepth();
    void RewardVideoCatch();
    void RewardVideoEarn();
    void GiveRewardDepth();
    void GiveRewardCatch();
    void GiveRewardEarn();
    void NotGiveRewardDepth();
    void NotGiveRewardCatch();
    void NotGiveEarn();
    void OpenTrophyPanel();
    void CloseTrophyPanel();
    void OpenSettings();
    void CloseSettings();
    void MuteSettings();
    void RateUsBtn();
    void CheatAddMoney();
    void ControlVibration();
    // Switches to the next language that has a file, and shows its name.
    void NextLanguage();

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A tap on an upgrade's button: its step for a rewarded ad when one is offered, else for coins
    // when the balance covers the price.
    void OnUpgradeClicked(const Upgrade& upgrade);

private:
    void RewardVideo(const Upgrade& upgrade);
    void GiveReward(const Upgrade& upgrade);
    // What a step changes besides the model.
    void Apply(const Upgrade& upgrade);
    void ShowLanguage();
    bool started_ = false;
    bool refreshedOnShow_ = false;
    struct Look {
        Engine::UI::Button* button;
        Engine::Sprite normal;
    };
    std::vector<Look> looks_;
};
