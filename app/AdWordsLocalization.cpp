/*
 * Start hooks Localize to the language service's change event and runs it once at once; each later
 * change runs it again, until OnDestroy takes the callback off with the token kept in
 * subscription_.
 */
#include "AdWordsLocalization.h"

#include <utility>

#include "platform/sdk/LocalAdsSdk.h"
#include "publisher/LocalizationService.h"

using Oru::Localization::LocalizationService;

void AdWordsLocalization::Start() {
    if (LocalizationService* service = LocalizationService::Instance()) {
        service_ = service;
        subscription_ = service->OnChangeLocalization.Add([this] { Localize(); });
    }
    Localize();
}

void AdWordsLocalization::OnDestroy() {
    // Only a service still alive: reading Instance() while the scene is torn down could build one.
    if (LocalizationService* service = service_.Get()) service->OnChangeLocalization.Remove(subscription_);
    subscription_ = {};
}

void AdWordsLocalization::Localize() {
    Engine::LocalAdsSdk* ads = sdk.Get();
    LocalizationService* service = service_.Get();
    // Start calls this even when it found no language service, so service_ may be empty here; the
    // SDK is then handed nothing.
    if (!ads || !service) return;
    Engine::LocalAdsSdk::Words words;
    words.rewarded = service->GetTextByKey("AD_SCREEN_REWARDED");
    words.watchToTheEnd = service->GetTextByKey("AD_SCREEN_WATCH");
    words.interstitial = service->GetTextByKey("AD_SCREEN_INTERSTITIAL");
    words.personalised = service->GetTextByKey("AD_PERSONALISED");
    words.notPersonalised = service->GetTextByKey("AD_NOT_PERSONALISED");
    words.rewardEarned = service->GetTextByKey("AD_REWARD_EARNED");
    ads->SetWords(std::move(words));
}
