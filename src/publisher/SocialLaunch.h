#pragma once

#include "platform/sdk/SocialSdk.h"

// What both copies of FacebookManager do with the social SDK: initialise it once (locale "en_US"),
// report the app's activation after a successful initialisation and at every later creation, and
// hold the game still while the SDK's interface covers it. The copies differ only in their logs.
class SocialLaunch {
public:
    struct Logs {
        const char* onSuccess = nullptr;  // an info line, or none
        const char* onFailure = "";
        bool failureIsError = false;  // an error line, else an info line
    };

    // The one hold on game time the social SDK's interface takes (PauseArbiter).
    static constexpr const char* kPauseHolder = "social";

    explicit SocialLaunch(Logs logs) : logs_(logs) {}

    // On creation of a manager: initialise the SDK with the manager's handlers, or report the
    // activation at once when it already is initialised.
    void Start(Engine::SocialSdk* sdk, Engine::SocialSdk::InitDelegate initCallback,
               Engine::SocialSdk::HideDelegate onHideGame);
    // The completion of the initialisation: the activation, or the failure's log.
    void InitCallback();
    static void OnHideGame(bool isGameShown);

private:
    Logs logs_;
    Engine::SocialSdk* sdk_ = nullptr;
};
