/*
 * Connects the game's ad requests to the SDK's later events. Awake claims Instance, Start passes
 * on the key and the consent and initialises the SDK, and the SDK's initialised event attaches the
 * ad handlers and loads the first ads. A show request stores its callbacks, then mutes and pauses
 * the game; the events that follow lift the pause, run the stored callback and schedule the next
 * load. SdkKey has to be called before Start, because Start skips the SDK without a valid key.
 */
#include "ads/OruAdsManager.h"

#include <algorithm>

#include "core/Tuning.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

using namespace Engine;

namespace {
constexpr float kReloadDelay = Tuning::Ads::kReloadDelay;
constexpr float kBannerDelay = Tuning::Ads::kBannerDelay;
constexpr size_t kSdkKeyLength = 86;
// The manager's hold on game time while an ad is on screen.
constexpr const char* kAdHold = "ad";

// Callers may pass nullptr for a callback they do not need, and calling an empty std::function
// would throw.
void Run(const OruAdsManager::Callback& callback) {
    if (callback) callback();
}

}  // namespace

// Checks only the length and the alphabet, so an empty key or one of 85 characters fails on size
// before any character is looked at.
bool OruAdsManager::IsValidSdkKey(const std::string& key) {
    return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

void OruAdsManager::SdkKey(std::string key) {
    keyValid_ = IsValidSdkKey(key);
    // The check comes first because the key is moved from here. A rejected key also wipes one
    // accepted earlier, so keyValid_ and sdkKey_ stay in step.
    sdkKey_ = keyValid_ ? std::move(key) : std::string();
    if (!keyValid_)
        Log::Warning("OruAdsManager: the ads SDK key is missing or malformed (86 URL-safe characters expected); ads are off");
}

void OruAdsManager::DeclareLinks(Wiring& wiring) const {
    wiring.Need("sdk", sdk);
    wiring.Need("adCanvasGO", adCanvasGO);
    wiring.Need("fakeAdevertButton", fakeAdevertButton);
    wiring.Need("fakeAdevertText", fakeAdevertText);
}

void OruAdsManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        // The first manager stays. A second one removes its own object and returns early, so it
        // neither listens to the close button nor hides the canvas.
        scene().Destroy(&gameObject());
        return;
    }
    if (!scene().FindObjectOfType<UI::EventSystem>()) Log::Error("OruAdsManager: the scene has no UI event system");
    if (fakeAdevertButton) fakeAdevertButton->onClick().AddListener([this] { CloseFakeAd(); });
    if (adCanvasGO) adCanvasGO->SetActive(false);
}

void OruAdsManager::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving manager alone.
    if (Instance == this) Instance = nullptr;
    if (sdk) {
        // The SDK may outlive this scene; its events must not reach a destroyed manager.
        sdk->onInitialized = nullptr;
        sdk->onInterstitialLoaded = nullptr;
        sdk->onInterstitialLoadFailed = nullptr;
        sdk->onInterstitialDisplayFailed = nullptr;
        sdk->onInterstitialHidden = nullptr;
        sdk->onInterstitialClicked = nullptr;
        sdk->onRewardedLoaded = nullptr;
        sdk->onRewardedLoadFailed = nullptr;
        sdk->onRewardedDisplayFailed = nullptr;
        sdk->onRewardedDisplayed = nullptr;
        sdk->onRewardedHidden = nullptr;
        sdk->onRewardedReceivedReward = nullptr;
        sdk->onRewardedClicked = nullptr;
    }
}

void OruAdsManager::Start() {
    if (isUsedAdsSDK && keyValid_) InitAdsSDK();
}

void OruAdsManager::InitAdsSDK() {
    if (!sdk) return;
    // Set before Initialize, so the event is not missed even if the SDK raises it during that
    // call.
    sdk->onInitialized = [this] {
        InitializeInterstitial();
        InitializeRewarded();
    };
    sdk->SetSdkKey(sdkKey_);
    // personalisedAds_ is false until SetUserConsent is called, so a player who has not answered
    // yet counts as not having agreed.
    sdk->SetHasUserConsent(personalisedAds_);
    sdk->Initialize();
}

// Runs only from onInitialized, which InitAdsSDK sets after checking sdk, hence no null check
// here. The handlers go in before the first load so that its result is seen. They capture a plain
// this, which is why OnDestroy has to clear them.
void OruAdsManager::InitializeInterstitial() {
    sdk->onInterstitialLoaded = [this](const std::string& id) { OnInterstitialLoadedEvent(id); };
    sdk->onInterstitialLoadFailed = [this](const std::string& id, int code) { OnInterstitialFailedEvent(id, code); };
    sdk->onInterstitialDisplayFailed = [this](const std::string& id, int code) { InterstitialFailedToDisplayEvent(id, code); };
    sdk->onInterstitialHidden = [this](const std::string& id) { OnInterstitialDismissedEvent(id); };
    sdk->onInterstitialClicked = [this](const std::string& id) { OnInterstitialClickedEvent(id); };
    LoadMaxInterstitial();
}

void OruAdsManager::InitializeRewarded() {
    sdk->onRewardedLoaded = [this](const std::string& id) { OnRewardedAdLoadedEvent(id); };
    sdk->onRewardedLoadFailed = [this](const std::string& id, int code) { OnRewardedAdFailedEvent(id, code); };
    sdk->onRewardedDisplayFailed = [this](const std::string& id, int code) { OnRewardedAdFailedToDisplayEvent(id, code); };
    sdk->onRewardedDisplayed = [this](const std::string& id) { OnRewardedAdDisplayedEvent(id); };
    sdk->onRewardedHidden = [this](const std::string& id) { OnRewardedAdDismissedEvent(id); };
    sdk->onRewardedReceivedReward = [this](const std::string& id, const std::string& label, int amount) {
        OnRewardedAdReceivedRewardEvent(id, label, amount);
    };
    sdk->onRewardedClicked = [this](const std::string& id) { OnRewardedAdClickedEvent(id); };
    LoadMaxRewardedAd();
}

void OruAdsManager::LoadMaxInterstitial() {
    if (sdk) sdk->LoadInterstitial(maxInterstitialId);
}

void OruAdsManager::LoadMaxRewardedAd() {
    if (sdk) sdk->LoadRewardedAd(maxRewardedId);
}

// A failed load comes back here through its event, so the delay also spaces out the retries, which
// go on without a limit.
void OruAdsManager::ReloadInterstitial() { Invoke("LoadMaxInterstitial", kReloadDelay, [this] { LoadMaxInterstitial(); }); }

void OruAdsManager::ReloadRewarded() { Invoke("LoadMaxRewardedAd", kReloadDelay, [this] { LoadMaxRewardedAd(); }); }

// Static, so callers can ask without a manager at hand; with none in the scene the answer is
// false.
bool OruAdsManager::IsAvailableRewarded() { return Instance && Instance->IsAvailableRewardedAds(); }

bool OruAdsManager::IsAvailableInterstitial() { return Instance && Instance->IsAvailableInterstitialAds(); }

bool OruAdsManager::IsAvailableRewardedAds() const { return sdk && sdk->IsRewardedAdReady(maxRewardedId); }

bool OruAdsManager::IsAvailableInterstitialAds() const { return sdk && sdk->IsInterstitialReady(maxInterstitialId); }

// Nothing here times out: the mute and the hold last until a display-failed, hidden or reward
// event calls Resume.
void OruAdsManager::PauseAndMute() {
    AudioListener::SetMasterVolume(0.0f);
    Engine::PauseArbiter::Hold(kAdHold);
}

void OruAdsManager::Resume() {
    AudioListener::SetMasterVolume(1.0f);
    Engine::PauseArbiter::Release(kAdHold);
}

void OruAdsManager::ShowRewarded(Callback rewardCompleted, Callback rewardUnCompleted, Callback clicked) {
    // There is one slot per callback, so a new request replaces whatever an earlier one left
    // stored.
    rewardComplited = rewardCompleted;
    rewardUnComplited = rewardUnCompleted;
    rewardClicked = clicked;
    if (Device::isDevelopmentBuild()) {
        // The reward is granted before the placeholder appears, so closing the placeholder only
        // hides the canvas. The game is neither paused nor muted on this path.
        Run(rewardCompleted);
        ClearRewardEvents();
        ++rewardedShown;
        ShowFakeAd(Oru::Localization::LocalizationService::Instance()->GetTextByKey(keyRewardedPlaceholder));
        return;
    }
    if (IsAvailableRewarded()) {
        // Paused before the SDK is called, so that an event raised during the call already finds a
        // hold to release.
        PauseAndMute();
        ++rewardedShown;
        sdk->ShowRewardedAd(maxRewardedId);
        return;
    }
    // No ad is ready: the caller hears of it at once, and the callbacks are dropped so that no
    // later event can run them.
    Run(rewardUnCompleted);
    ClearRewardEvents();
}

void OruAdsManager::ShowInterstitial(Callback completed, Callback clicked) {
    interstitialCompleted = completed;
    interstitialClicked = clicked;
    if (Device::isDevelopmentBuild()) {
        Run(completed);
        ClearInterstitialEvents();
        ++interstitialsShown;
        ShowFakeAd(Oru::Localization::LocalizationService::Instance()->GetTextByKey(keyInterstitialPlaceholder));
        return;
    }
    if (IsAvailableInterstitial()) {
        PauseAndMute();
        ++interstitialsShown;
        sdk->ShowInterstitial(maxInterstitialId);
        return;
    }
    // Unlike a refused rewarded ad, this runs no callback. AdsController relies on that: its
    // interval restarts only when completed runs.
    ClearInterstitialEvents();
}

void OruAdsManager::ShowBanner() {
    if (isNeedBanner) Invoke("CreateBanner", kBannerDelay, [this] { CreateBanner(); });
}

void OruAdsManager::CreateBanner() {
    if (!sdk) return;
    sdk->CreateBanner(maxBannerId, maxBannerType);
    sdk->ShowBanner(maxBannerId);
    ++bannersShown;
}

void OruAdsManager::SetUserConsent(bool personalised) {
    // Kept even when there is no SDK yet, since InitAdsSDK passes the stored answer on before it
    // initialises.
    personalisedAds_ = personalised;
    if (sdk) sdk->SetHasUserConsent(personalised);
}

void OruAdsManager::HideBanner() {
    // The banner is destroyed, not just hidden; CreateBanner makes a new one each time it runs.
    if (sdk) sdk->DestroyBanner(maxBannerId);
}

void OruAdsManager::ClearRewardEvents() {
    rewardComplited = nullptr;
    rewardUnComplited = nullptr;
    rewardClicked = nullptr;
}

void OruAdsManager::ClearInterstitialEvents() {
    interstitialCompleted = nullptr;
    interstitialClicked = nullptr;
}

void OruAdsManager::ShowFakeAd(const std::string& message) {
    if (adCanvasGO) adCanvasGO->SetActive(true);
    if (fakeAdevertText) fakeAdevertText->SetText(message);
}

void OruAdsManager::CloseFakeAd() {
    if (adCanvasGO) adCanvasGO->SetActive(false);
}

// Nothing to record: whether an ad is ready is asked of the SDK at the moment of showing.
void OruAdsManager::OnInterstitialLoadedEvent(const std::string&) {}

void OruAdsManager::OnInterstitialFailedEvent(const std::string&, int) { ReloadInterstitial(); }

void OruAdsManager::InterstitialFailedToDisplayEvent(const std::string&, int) {
    // ShowInterstitial had already paused the game, so a failed display has to lift that too. No
    // ad was closed, so completed does not run.
    Resume();
    ReloadInterstitial();
}

void OruAdsManager::OnInterstitialDismissedEvent(const std::string&) {
    // Taken out first: the callback may ask for the next ad, which stores new callbacks.
    Callback completed = std::move(interstitialCompleted);
    ClearInterstitialEvents();
    // Resumed before the callback: if that shows another ad, its new pause and mute must not be
    // undone here.
    Resume();
    Run(completed);
    ReloadInterstitial();
}

void OruAdsManager::OnInterstitialClickedEvent(const std::string&) {
    // The callback stays stored, so a second click runs it again. The pause stays as well, until
    // the ad is hidden.
    Run(interstitialClicked);
    ReloadInterstitial();
}

void OruAdsManager::OnRewardedAdLoadedEvent(const std::string&) {}

void OruAdsManager::OnRewardedAdFailedEvent(const std::string&, int) { ReloadRewarded(); }

void OruAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    Resume();
    ReloadRewarded();
}

void OruAdsManager::OnRewardedAdDisplayedEvent(const std::string&) { ReloadRewarded(); }

void OruAdsManager::OnRewardedAdClickedEvent(const std::string&) {
    Run(rewardClicked);
    ReloadRewarded();
}

void OruAdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string&, int) {
    Callback completed = std::move(rewardComplited);
    // Also drops the not-completed callback, so the hidden event that follows a reward finds
    // nothing to run and the request is not answered twice.
    ClearRewardEvents();
    Resume();
    Run(completed);
    ReloadRewarded();
}

// After a reward the stored callback is already empty and Run does nothing. With no reward before
// it, the ad was closed early and the not-completed callback runs.
void OruAdsManager::OnRewardedAdDismissedEvent(const std::string&) {
    Callback unCompleted = std::move(rewardUnComplited);
    ClearRewardEvents();
    Resume();
    Run(unCompleted);
    ReloadRewarded();
}
