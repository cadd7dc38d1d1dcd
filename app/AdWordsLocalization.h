#pragma once

#include "core/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class LocalAdsSdk;
}
namespace Oru::Localization {
class LocalizationService;
}

// Puts the local ads SDK's full-screen ad in the player's language: hands the SDK its words from
// the language files (AD_SCREEN_REWARDED, AD_SCREEN_WATCH, AD_SCREEN_INTERSTITIAL,
// AD_PERSONALISED, AD_NOT_PERSONALISED, AD_REWARD_EARNED) from its start on and again after every
// change of language, so that an ad on screen changes with it. The SDK composes its title itself.
class AdWordsLocalization : public Engine::Component {
public:
    // Set by the builder.
    Engine::Ref<Engine::LocalAdsSdk> sdk;

    void Start() override;
    void OnDestroy() override;
    // Hands the SDK the words of the language shown.
    void Localize();

private:
    Engine::Ref<Oru::Localization::LocalizationService> service_;
    Core::CallbackToken subscription_;
};
