#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"
#include "publisher/PrivacyAccounts.h"

namespace Engine::UI {
class Button;
}  // namespace Engine::UI

namespace Oru::Utilites {

// The privacy button of the settings panel: opens the privacy page of the publisher account the
// game is published under, chosen by the first ten characters of the bundle identifier. An unknown
// account logs "Orvanta.Utilites.OruSocialButtons: Unknown account" once and hides the button, so
// the player never meets a button that does nothing.
class OruSocialButtons : public Engine::Component, public Engine::Wiring::Linked {
public:
    Engine::UI::Button* privacyButton = nullptr;
    PrivacyAccounts accounts;  // the settings' table, handed over by the builder
    std::string bundle;        // read when the component starts
    bool active = true;        // false once the account turned out unknown

    // Kept for the share buttons of a later version; nothing uses them yet.
    Engine::UI::Button* facebookButton = nullptr;
    Engine::UI::Button* vkButton = nullptr;
    std::string title;
    std::string description;
    std::string ios_identifier;

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Start() override;

private:
    std::string GetPrivacyURL() const;
    static void SetUpButton(Engine::UI::Button* button, const std::string& url);
};

}  // namespace Oru::Utilites
