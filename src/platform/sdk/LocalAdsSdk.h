#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/sdk/AdsSdk.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Canvas;
class Text;
}  // namespace UI

// An ads SDK that runs on the machine itself and behaves like a mediation network: a load takes
// `loadLatency` seconds and is filled with probability `fillRate`; a shown ad covers the screen on
// a canvas above everything with a countdown and a close button. A rewarded ad grants its reward
// only when the countdown has run out; closing it earlier ends it without one. An interstitial can
// be closed once its countdown is over. A banner is a strip at its position.
//
// An ad on screen takes every key, as a phone's full-screen ad takes every touch: Space and Enter
// close it once its countdown is over, Escape whenever its close button shows (a rewarded ad's
// from the start, without the reward while the countdown runs); nothing reaches the game beneath.
//
// All clocks are unscaled: the game sets the time scale to 0 while an ad shows. Events are queued
// and delivered from this component's frame handler.
class LocalAdsSdk : public Component, public AdsSdk {
public:
    float fillRate = 1.0f;           // 0..1, chance that a load is filled
    float loadLatency = 1.0f;        // seconds from a load request to its result
    float rewardedSeconds = 5.0f;    // watching time a rewarded ad needs for its reward
    float interstitialSeconds = 3.0f;  // time before an interstitial can be closed
    uint32_t seed = 7;               // of the fill draws, separate from the game's random numbers

    // Set from the command line (--ads-fill, --ads-latency); they win over the settings file.
    static inline std::optional<float> fillRateOverride;
    static inline std::optional<float> loadLatencyOverride;

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    // What the player sees and can press.
    bool isShowingAd() const { return showing_ != Kind::None; }
    bool isBannerVisible() const;
    // Whole seconds left on the countdown of the ad on screen; 0 when none or run out.
    int secondsLeft() const;
    // The close button and a tap on the ad's body.
    void CloseAd();
    void ClickAd();
    // Builds the overlay and the banner now (hidden), so that the game can put the banner's label
    // in the player's language before it first shows; otherwise the first ad or banner builds them.
    void BuildView() { BuildOverlay(); }
    // The banner's label; it reads "Ad  ·  banner" until the game sets it. Null before BuildView.
    UI::Text* bannerText() const;

    // The words of the full-screen ad, in English until the game puts them in the player's
    // language. Its title is made of them: the kind of ad (a rewarded one with what it asks of the
    // player), then a line saying whether it is personalised; once a rewarded ad has granted its
    // reward, that news alone.
    struct Words {
        std::string rewarded = "Rewarded ad";
        std::string watchToTheEnd = "Watch to the end for your reward";
        std::string interstitial = "Advertisement";
        std::string personalised = "Personalised";
        std::string notPersonalised = "Not personalised";
        std::string rewardEarned = "Reward earned";
    };
    // An ad on screen is retitled at once.
    void SetWords(Words words);
    const Words& words() const { return words_; }
    // The full-screen ad's title. Null before BuildView.
    UI::Text* titleText() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Kind { None, Interstitial, Rewarded };
    struct Loading {
        std::string id;
        Kind kind;
        double doneAt;
    };

    void Post(std::function<void()> event);
    void Load(const std::string& id, Kind kind);
    void Show(const std::string& id, Kind kind);
    void BuildOverlay();
    void RefreshOverlay();
    void ShowTitle();
    void TakeKeys();
    bool closable() const;
    float FillRate() const;
    float LoadLatency() const;

    bool keySet_ = false;
    bool initialized_ = false;
    std::vector<Loading> loading_;
    std::set<std::string> readyInterstitials_;
    std::set<std::string> readyRewarded_;
    std::vector<std::function<void()>> events_;
    std::mt19937 random_;

    Kind showing_ = Kind::None;
    std::string showingId_;
    double shownAt_ = 0.0;
    bool rewardGranted_ = false;
    Words words_;

    std::string bannerId_;
    bool bannerCreated_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;

    Ref<UI::Canvas> canvas_;
    Ref<GameObject> screen_;
    Ref<UI::Text> title_;
    Ref<UI::Text> countdown_;
    Ref<UI::Button> close_;
    Ref<GameObject> banner_;
    Ref<UI::Text> bannerLabel_;
};

}  // namespace Engine
