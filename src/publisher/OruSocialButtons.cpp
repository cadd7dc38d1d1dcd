/*
 * Looks up the privacy address for the bundle identifier at start, then either shows the button
 * and makes it open that address or hides it.
 */
#include "publisher/OruSocialButtons.h"

#include "platform/base/Log.h"
#include "platform/device/PublisherSettings.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace Oru::Utilites {

void OruSocialButtons::DeclareLinks(Engine::Wiring& wiring) const { wiring.Need("privacyButton", privacyButton); }

void OruSocialButtons::Start() {
    bundle = Engine::PublisherSettings::Current().bundleIdentifier();
    const std::string url = GetPrivacyURL();
    // Set before the null check, so `active` reflects the account even when there is no button.
    active = !url.empty();
    if (!privacyButton) return;
    privacyButton->gameObject().SetActive(active);
    if (active) SetUpButton(privacyButton, url);
}

std::string OruSocialButtons::GetPrivacyURL() const {
    std::string url = accounts.UrlFor(bundle);
    if (url.empty()) Engine::Log::Warning("Orvanta.Utilites.OruSocialButtons: Unknown account");
    return url;
}

void OruSocialButtons::SetUpButton(Engine::UI::Button* button, const std::string& url) {
    // The address is captured by copy, because the caller's string is gone by the time of a click.
    button->onClick().AddListener([url] { Engine::UrlOpener::Open(url); });
}

}  // namespace Oru::Utilites
