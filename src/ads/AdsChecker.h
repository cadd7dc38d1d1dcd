#pragma once

#include "core/Singleton.h"
#include "core/Tuning.h"

// Remembers when the last interstitial was closed, on game time, so that interstitials come at
// most once per interval. Game time stands still while an ad pauses the game, so the time an ad is
// on screen does not count towards the next one.
class AdsChecker : public Singleton<AdsChecker> {
public:
    static constexpr float MIN_ADS_SHOW_INTERVAL_SEC = Tuning::Ads::kInterstitialInterval;

    // One interval back, so that the first qualifying collect of a run may show one at once.
    float lastTime = -MIN_ADS_SHOW_INTERVAL_SEC;

    // Seconds until an interstitial is allowed again; never below 0.
    float GetTimeForNextAds() const;
    bool CheckForShowAds() const;
    void InitAdsInterval();

    static float Now();
};
