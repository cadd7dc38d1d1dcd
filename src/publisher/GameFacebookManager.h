#pragma once

#include "core/GameSingleton.h"
#include "publisher/SocialLaunch.h"

namespace Engine {
class SocialSdk;
}  // namespace Engine

namespace Game {

// The scene singleton of namespace Game with the same work as the global FacebookManager; it logs
// "Facebook initialized" on success and a plain line "Failed to Initialize the Facebook SDK" on
// failure. The scene does not build one.
class FacebookManager : public Game::Singleton<FacebookManager> {
public:
    Engine::SocialSdk* sdk = nullptr;

    void Awake() override;

private:
    void InitCallback() { launch_.InitCallback(); }
    static void OnHideGame(bool isGameShown) { SocialLaunch::OnHideGame(isGameShown); }

    SocialLaunch launch_{{.onSuccess = "Facebook initialized", .onFailure = "Failed to Initialize the Facebook SDK",
                          .failureIsError = false}};
};

}  // namespace Game
