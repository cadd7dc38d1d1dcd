#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace OruUnified {

// The no-connection popup. Retry closes it and checks again; a check that fails again shows a
// fresh popup.
class InternetConnectionPopup : public Engine::Component {
public:
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* mainText = nullptr;
    Engine::UI::Text* buttonText = nullptr;
    std::string titleKey;
    std::string mainKey;
    std::string buttonKey;
    Engine::UI::Button* buttonRetry = nullptr;

    void Start() override;
};

}  // namespace OruUnified
