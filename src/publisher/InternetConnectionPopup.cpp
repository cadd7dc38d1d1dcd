/*
 * Fills the popup's labels from the localization table and wires the retry button, which destroys
 * this popup's object and then starts a new check that may show another.
 */
#include "publisher/InternetConnectionPopup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"
#include "publisher/OruUnifiedControl.h"

namespace OruUnified {

void InternetConnectionPopup::Start() {
    const auto& texts = *Oru::Localization::LocalizationService::Instance();
    if (titleText) titleText->SetText(texts.GetTextByKey(titleKey));
    if (mainText) mainText->SetText(texts.GetTextByKey(mainKey));
    if (buttonText) buttonText->SetText(texts.GetTextByKey(buttonKey));
    if (!buttonRetry) return;
    // Cleared first, so that a press runs this one handler whatever listeners the button came
    // with.
    buttonRetry->onClick().RemoveAllListeners();
    buttonRetry->onClick().AddListener([this] {
        scene().Destroy(&gameObject());
        OruUnifiedControl::Instance()->TryInternetConnection(true);
    });
}

}  // namespace OruUnified
