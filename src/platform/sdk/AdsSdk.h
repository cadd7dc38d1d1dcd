#pragma once

#include <functional>
#include <string>

namespace Engine {

// The seven places an ads SDK can put a banner.
enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

// Reads "top-left", "top-center", "top-centre", "centered", "bottom-left", "bottom-center",
// "bottom-centre", "bottom-right", "top-right"; false for anything else.
bool ParseBannerPosition(const std::string& text, BannerPosition& out);

// An ads mediation SDK as the game sees it. Every event is delivered on the main thread from the
// frame loop, never from inside the call that caused it, so a handler may call back into the SDK.
// Each event has one handler (the one set last); an empty handler drops the event.
class AdsSdk {
public:
    using IdEvent = std::function<void(const std::string& adUnitId)>;
    using ErrorEvent = std::function<void(const std::string& adUnitId, int errorCode)>;
    using RewardEvent = std::function<void(const std::string& adUnitId, const std::string& label, int amount)>;

    virtual ~AdsSdk() = default;

    // Fires once after Initialize; ads are set up only then.
    std::function<void()> onInitialized;

    IdEvent onInterstitialLoaded;
    ErrorEvent onInterstitialLoadFailed;
    ErrorEvent onInterstitialDisplayFailed;
    IdEvent onInterstitialHidden;  // closed after showing
    IdEvent onInterstitialClicked;

    IdEvent onRewardedLoaded;
    ErrorEvent onRewardedLoadFailed;
    ErrorEvent onRewardedDisplayFailed;
    IdEvent onRewardedDisplayed;
    IdEvent onRewardedHidden;
    RewardEvent onRewardedReceivedReward;  // the reward was earned; before or after hidden
    IdEvent onRewardedClicked;

    // Must come before Initialize. The key is a secret: implementations never log or show it.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Whether the player consented to personalised ads; without consent (the default) every ad
    // requested from then on is a non-personalised one. May change at any time.
    virtual void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
    bool hasUserConsent() const { return hasUserConsent_; }
    virtual void Initialize() = 0;

    // Starts loading one ad; the result comes as a loaded or load-failed event.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // True only when an ad is loaded and can be shown now.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows the loaded ad; its end comes as a hidden or failed-to-display event.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    // Removes and frees the banner; nothing happens when there is none.
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

private:
    bool hasUserConsent_ = false;
};

}  // namespace Engine
