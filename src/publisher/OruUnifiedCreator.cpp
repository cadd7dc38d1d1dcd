/*
 * Hands the scene's settings to the shared control if it is not yet awake, then ties this scene's
 * ads to the player's consent: the answer held now is passed on at once, later ones through a
 * subscription that OnDestroy takes back. The button methods forward to the linked ads and do
 * nothing without them.
 */
#include "publisher/OruUnifiedCreator.h"

#include "platform/base/Log.h"
#include "publisher/IPublisherAds.h"
#include "publisher/OruUnifiedControl.h"

namespace OruUnified {

void OruUnifiedCreator::DeclareLinks(Engine::Wiring& wiring) const { wiring.Need("ads", ads); }

void OruUnifiedCreator::Awake() {
    if (!OruUnifiedControl::IsAwake()) {
        OruUnifiedControl::Instance()->Init(noInternetPrefab, gdprPrefab, oruhzPrefab, rateManagerPrefab,
                                            crossPromoCanvas, checkInternetConnection, requestGDPR, useTestAds);
    }
    // The ads of every scene hear the answer known so far and each one given later.
    if (!ads) return;
    OruUnifiedControl* control = OruUnifiedControl::Instance();
    ads->SetUserConsent(control->userAcceptGDPR);
    IPublisherAds* target = ads;
    // The callback holds the ads pointer itself, not this creator, so the ads must stay alive
    // until OnDestroy removes it.
    consentSubscription_ = control->onConsentKnown.Add([target](bool accepted) { target->SetUserConsent(accepted); });
}

void OruUnifiedCreator::OnDestroy() {
    if (consentSubscription_ && OruUnifiedControl::IsAwake())
        OruUnifiedControl::Instance()->onConsentKnown.Remove(consentSubscription_);
    consentSubscription_ = {};
}

void OruUnifiedCreator::TryADS() {
    if (ads) ads->ShowInterstitialAd();
}

void OruUnifiedCreator::TryShowBanner() {
    if (ads) ads->ShowBannerAd();
}

void OruUnifiedCreator::TryHideBanner() {
    if (ads) ads->HideBannerAd();
}

void OruUnifiedCreator::TestNotification() {
    const NotificationRequest request;
    if (scheduleNotification) {
        scheduleNotification(request);
        return;
    }
    // With the request's defaults the delay is 0 * 3600 + 1 * 60 + 0 = 60 seconds.
    Engine::Log::Info("OruUnifiedCreator: no notification service yet; \"" + request.title + "\" would show in " +
                      std::to_string(request.delaySeconds()) + " s");
}

}  // namespace OruUnified
