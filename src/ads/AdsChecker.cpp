/*
 * Measures the time since lastTime on the game clock; a show is allowed from exactly one full
 * interval, when the remaining time reaches 0.
 */
#include "ads/AdsChecker.h"

#include <algorithm>

#include "platform/scene/Time.h"

float AdsChecker::Now() { return static_cast<float>(Engine::Time::time()); }

float AdsChecker::GetTimeForNextAds() const {
    return std::max(0.0f, MIN_ADS_SHOW_INTERVAL_SEC - (Now() - lastTime));
}

bool AdsChecker::CheckForShowAds() const { return Now() - lastTime >= MIN_ADS_SHOW_INTERVAL_SEC; }

void AdsChecker::InitAdsInterval() { lastTime = Now(); }
