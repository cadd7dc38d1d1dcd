#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Rect;
}  // namespace UI
}  // namespace Engine

// The development menu: a panel of buttons that try a feature at once (show an ad, schedule a test
// notification, ...). It exists in every build so that any feature can add its buttons, but only a
// development build opens it: F1 or its button on the screen toggle it, Escape or its close button
// shut it. A press of one of its buttons runs the action and closes the menu, so the effect is seen.
//
// A feature adds a button where the scene is built:
//     parts.devMenu->AddButton("TryADS", [ads] { ads->ShowInterstitialAd(); });
class DevelopmentMenu : public Engine::Component, public Engine::Wiring::Linked {
public:
    using Action = std::function<void()>;
    // Makes the button of row `index` with `label` in `list`; set by the builder (its widgets).
    using ButtonMaker = std::function<Engine::UI::Button*(Engine::UI::Rect& list, const std::string& label, int index)>;

    Engine::GameObject* panel = nullptr;       // shown while the menu is open
    Engine::UI::Rect* list = nullptr;          // where the buttons go, one row each
    Engine::UI::Button* openButton = nullptr;  // on the screen in development builds
    Engine::UI::Button* closeButton = nullptr;
    ButtonMaker makeButton;

    // Adds a button at the end of the menu; nullptr when no button can be made (no list yet).
    Engine::UI::Button* AddButton(std::string label, Action action);
    // The labels in their order, and the button of one (nullptr when none has it).
    const std::vector<std::string>& labels() const { return labels_; }
    Engine::UI::Button* ButtonOf(const std::string& label) const;

    bool isOpen() const;
    // Only a development build opens the menu.
    void Open();
    void Close();
    void Toggle();

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Awake() override;
    void Update() override;

private:
    std::vector<std::string> labels_;
    std::vector<Engine::Ref<Engine::UI::Button>> buttons_;
};
