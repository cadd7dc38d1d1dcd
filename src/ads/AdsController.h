#pragma once

#include "core/Singleton.h"
#include "core/Tuning.h"

// Decides, at a plain catch collect, whether an interstitial is due: the interval since the last
// one has passed and the player has cast more than ten times since installing, so new players get
// a few ad-free casts to learn the game.
class AdsController : public Singleton<AdsController> {
public:
    static constexpr int kAdFreeCasts = Tuning::Ads::kAdFreeCasts;

    void ShowAdsCheck();
    // Only a closed interstitial restarts the interval: one that was not ready leaves it, so the
    // next plain collect asks again.
    void OnInterstitialCompletedGameOver();
};
