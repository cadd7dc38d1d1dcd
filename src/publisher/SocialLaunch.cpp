/*
 * Starts the social SDK and turns its reports of covering the game into a pause hold. Start keeps
 * the SDK pointer because InitCallback asks it whether the initialisation succeeded.
 */
#include "publisher/SocialLaunch.h"

#include "platform/base/Log.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/sdk/SocialSdk.h"

void SocialLaunch::Start(Engine::SocialSdk* sdk, Engine::SocialSdk::InitDelegate initCallback,
                        Engine::SocialSdk::HideDelegate onHideGame) {
    // Stored before Init, so it is already in place should the callback run during that call.
    sdk_ = sdk;
    if (!sdk) {
        Engine::Log::Info("FacebookManager: no social SDK in this scene");
        return;
    }
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    sdk->Init("en_US", std::move(initCallback), std::move(onHideGame));
}

void SocialLaunch::InitCallback() {
    if (sdk_ && sdk_->IsInitialized()) {
        sdk_->ActivateApp();
        if (logs_.onSuccess) Engine::Log::Info(logs_.onSuccess);
        return;
    }
    // Also reached when there is no SDK, if the callback is run anyway.
    if (logs_.failureIsError)
        Engine::Log::Error(logs_.onFailure);
    else
        Engine::Log::Info(logs_.onFailure);
}

// The hold, not the time scale itself: an ad that still covers the game keeps it paused.
void SocialLaunch::OnHideGame(bool isGameShown) {
    if (isGameShown)
        Engine::PauseArbiter::Release(kPauseHolder);
    else
        Engine::PauseArbiter::Hold(kPauseHolder);
}
