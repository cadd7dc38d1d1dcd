#pragma once

#include <functional>
#include <string>

#include "platform/sdk/AdsSdk.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"
#include "publisher/IPublisherAds.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

// The one way the game shows ads. Keeps one interstitial and one rewarded ad loaded (reloading 2 s
// after every ad event), pauses and mutes the game while an ad is on screen, and runs the caller's
// callbacks: exactly one of a rewarded request's completed / not-completed callbacks runs when the
// ad is shown or refused. Development builds show no ad: the result is granted at once and a
// placeholder canvas stands in for the ad.
//
// The player's consent answer reaches the SDK before it starts and whenever it changes: ads are
// personalised only after the player agreed.
class OruAdsManager : public Engine::Component, public Engine::Wiring::Linked, public OruUnified::IPublisherAds {
public:
    using Callback = std::function<void()>;

    bool isNeedBanner = true;
    std::string maxInterstitialId;
    std::string maxRewardedId;
    std::string maxBannerId;
    Engine::BannerPosition maxBannerType = Engine::BannerPosition::BottomCenter;
    bool isUsedAdsSDK = true;

    static inline OruAdsManager* Instance = nullptr;

    // The SDK the calls go to; set by the scene before the manager starts.
    Engine::AdsSdk* sdk = nullptr;

    // The development placeholder that stands in for an ad, handed over by the builder: a canvas
    // over everything with the message and a close button.
    Engine::GameObject* adCanvasGO = nullptr;
    Engine::UI::Button* fakeAdevertButton = nullptr;
    Engine::UI::Text* fakeAdevertText = nullptr;
    // The localization keys of the placeholder's message, per kind of ad.
    std::string keyRewardedPlaceholder = "AD_REWARDED";
    std::string keyInterstitialPlaceholder = "AD_INTERSTITIAL";

    Callback rewardComplited;
    Callback rewardUnComplited;
    Callback rewardClicked;
    Callback interstitialCompleted;
    Callback interstitialClicked;

    // Ads put on screen since the game started, for the state dump.
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int bannersShown = 0;

    // The SDK key; a secret, so it is only ever handed to the SDK. Without a valid key (86 letters,
    // digits, '-' or '_') the SDK is not used: the problem is logged once, without the key.
    void SdkKey(std::string key);
    static bool IsValidSdkKey(const std::string& key);

    static bool IsAvailableRewarded();
    static bool IsAvailableInterstitial();
    bool IsAvailableRewardedAds() const;
    bool IsAvailableInterstitialAds() const;

    void ShowRewarded(Callback rewardCompleted, Callback rewardUnCompleted, Callback rewardClicked);
    void ShowInterstitial(Callback interstitialCompleted, Callback interstitialClicked);
    void ShowBanner();
    void HideBanner();
    void ClearRewardEvents();
    void ClearInterstitialEvents();
    void CloseFakeAd();

    // The start-up control's side (the development menu's ad buttons and the consent answer).
    void ShowInterstitialAd() override { ShowInterstitial(nullptr, nullptr); }
    void ShowBannerAd() override { ShowBanner(); }
    void HideBannerAd() override { HideBanner(); }
    void SetUserConsent(bool personalised) override;
    bool personalisedAds() const { return personalisedAds_; }

    // The SDK's events.
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnInterstitialClickedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label, int amount);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);

    void DeclareLinks(Engine::Wiring& wiring) const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowFakeAd(const std::string& message);
    void InitAdsSDK();
    void InitializeInterstitial();
    void InitializeRewarded();
    void LoadMaxInterstitial();
    void LoadMaxRewardedAd();
    void CreateBanner();
    void ReloadInterstitial();
    void ReloadRewarded();
    static void PauseAndMute();
    static void Resume();

    std::string sdkKey_;
    bool keyValid_ = false;
    bool personalisedAds_ = false;
};
