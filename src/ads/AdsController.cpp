/*
 * Lets a request through only after the interval and cast-count checks, and restarts the interval
 * from the completion callback alone.
 */
#include "ads/AdsController.h"

#include "ads/AdsChecker.h"
#include "ads/OruAdsManager.h"
#include "cycle/CastCount.h"
#include "platform/scene/Object.h"

void AdsController::ShowAdsCheck() {
    if (AdsChecker::Now() - AdsChecker::Instance()->lastTime < AdsChecker::MIN_ADS_SHOW_INTERVAL_SEC) return;
    if (CastCount::Get() <= kAdFreeCasts) return;
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return;
    // The Ref reads empty once this controller is destroyed, so a late callback does nothing.
    ads->ShowInterstitial(
        [self = Engine::Ref<AdsController>(this)] {
            if (self) self->OnInterstitialCompletedGameOver();
        },
        nullptr);
}

void AdsController::OnInterstitialCompletedGameOver() { AdsChecker::Instance()->InitAdsInterval(); }
