#pragma once

#include "core/Singleton.h"
#include "publisher/SocialLaunch.h"

namespace Engine {
class SocialSdk;
}  // namespace Engine

// Starts the social network's SDK once per process and pauses the game while the SDK's interface
// covers it (SocialLaunch). DataManager activates it as the last step of its start; a failed
// initialisation logs the error "Failed to Initialize the Facebook SDK" and is not retried.
class FacebookManager : public Singleton<FacebookManager> {
public:
    Engine::SocialSdk* sdk = nullptr;  // handed over by the builder

    void Awake() override;

private:
    void InitCallback() { launch_.InitCallback(); }
    static void OnHideGame(bool isGameShown) { SocialLaunch::OnHideGame(isGameShown); }

    SocialLaunch launch_{{.onSuccess = nullptr, .onFailure = "Failed to Initialize the Facebook SDK", .failureIsError = true}};
};
