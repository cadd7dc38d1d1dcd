#pragma once

namespace OruUnified {

// What the start-up control and its development buttons ask of the ads layer, which sits above
// the publisher's services: the ads manager implements it and the scene's builder hands it over.
class IPublisherAds {
public:
    virtual ~IPublisherAds() = default;

    // An interstitial now, with no callbacks.
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    // The player's consent answer as the ads see it: true only after the player agreed; false
    // (non-personalised ads) after a decline and while no answer has been given.
    virtual void SetUserConsent(bool personalised) = 0;
};

}  // namespace OruUnified
