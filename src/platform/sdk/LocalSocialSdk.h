#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/UI.h"
#include "platform/sdk/SocialSdk.h"

namespace Engine {
class GameObject;
namespace UI {
class Canvas;
class Text;
}  // namespace UI

// A social network SDK that runs on the machine itself. Its settings are a block of the settings
// file, handed over with Configure:
//
//   "social": { "appId": "4187302261954", "clientToken": "<32 hex digits>", "displayName": "Reel Deep" }
//
// Initialisation succeeds when the block has an appId of digits, a client token of 32 hex digits and
// a display name, and `failInitialization` is off; it finishes in the frame after Init. The client
// token is a secret: nothing logs or shows a value of the block, only the names of missing keys.
//
// ShowOverlay puts the network's own sheet over the whole game (as its share or login screens do on
// a phone) and reports the game covered; closing it reports the game shown. While the sheet is up
// it takes every key: Escape closes it.
class LocalSocialSdk : public Component, public SocialSdk {
public:
    // Tests make the initialisation fail with valid settings.
    bool failInitialization = false;

    void Configure(const nlohmann::json& settings);
    // The keys of the settings block that are missing or malformed, comma-separated; empty when fine.
    static std::string SettingsProblems(const nlohmann::json& settings);

    void Init(const std::string& locale, InitDelegate onInitComplete, HideDelegate onHideGame) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;

    bool initStarted() const { return initStarted_; }
    const std::string& locale() const { return locale_; }
    int activations() const { return activations_; }

    void ShowOverlay();
    void CloseOverlay();
    bool isShowingOverlay() const { return showing_; }
    // The sheet's root, for taps and tests; nullptr until it was first shown.
    GameObject* overlay() const { return overlay_.Get(); }
    GameObject* closeButton() const { return close_.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    void Post(std::function<void()> event);
    void BuildOverlay();

    nlohmann::json settings_ = nlohmann::json::object();
    bool initStarted_ = false;
    bool initialized_ = false;
    std::string locale_;
    HideDelegate onHideGame_;
    int activations_ = 0;
    bool showing_ = false;
    std::vector<std::function<void()>> events_;
    Ref<UI::Canvas> canvas_;
    Ref<GameObject> overlay_;
    Ref<GameObject> close_;
};

}  // namespace Engine
