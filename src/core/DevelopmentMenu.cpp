/*
 * Keeps a panel of labelled action buttons whose open state is the panel's own active flag, and
 * lets it open only in development builds.
 */
#include "core/DevelopmentMenu.h"

#include <utility>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

void DevelopmentMenu::DeclareLinks(Engine::Wiring& wiring) const {
    wiring.Need("panel", panel);
    wiring.Need("button list", list);
    wiring.Need("close button", closeButton);
}

Engine::UI::Button* DevelopmentMenu::AddButton(std::string label, Action action) {
    if (!list || !makeButton) return nullptr;
    // The current label count is the new button's row. Nothing is stored if the maker fails, which
    // keeps labels_ and buttons_ matched index by index.
    Engine::UI::Button* button = makeButton(*list, label, static_cast<int>(labels_.size()));
    if (!button) return nullptr;
    button->onClick().AddListener([this, action = std::move(action)] {
        // The panel is hidden before the action runs; an empty action just closes the menu.
        Close();
        if (action) action();
    });
    labels_.push_back(std::move(label));
    buttons_.emplace_back(button);
    return button;
}

Engine::UI::Button* DevelopmentMenu::ButtonOf(const std::string& label) const {
    for (size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i] == label) return buttons_[i].Get();
    return nullptr;
}

bool DevelopmentMenu::isOpen() const { return panel && panel->activeSelf(); }

void DevelopmentMenu::Open() {
    if (panel && Engine::Device::isDevelopmentBuild()) panel->SetActive(true);
}

void DevelopmentMenu::Close() {
    if (panel) panel->SetActive(false);
}

void DevelopmentMenu::Toggle() { isOpen() ? Close() : Open(); }

void DevelopmentMenu::Awake() {
    // Hides the panel at the start, even if the scene left it active.
    Close();
    if (openButton) {
        openButton->gameObject().SetActive(Engine::Device::isDevelopmentBuild());
        openButton->onClick().AddListener([this] { Toggle(); });
    }
    if (closeButton) closeButton->onClick().AddListener([this] { Close(); });
}

void DevelopmentMenu::Update() {
    // Needs no build check, as Open does nothing outside development builds.
    if (Engine::Input::GetKeyDown(Engine::Key::F1)) Toggle();
}
