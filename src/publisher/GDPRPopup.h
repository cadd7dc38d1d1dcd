#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class ScrollView;
class Text;
}  // namespace UI
}  // namespace Engine

namespace OruUnified {

// The consent popup. It downloads the consent text and shows it in a scroll view; agree stays
// disabled until the text is there. The answer goes to onAccept(userClick, result); a press of agree
// or disagree is final (userClick true).
//
// The text must be plain UTF-8 of at most kMaxTextBytes and not a web page. When it cannot be
// loaded, the popup says so and offers retry and "later": later closes it with nothing saved, so the
// question comes again at the next start.
class GDPRPopup : public Engine::Component, public Engine::Wiring::Linked {
public:
    enum class State { Loading, Shown, Failed };
    using AcceptCallback = std::function<void(bool userClick, bool result)>;

    static constexpr size_t kMaxTextBytes = 64 * 1024;

    Engine::UI::Text* titleText = nullptr;
    std::string titleKey;
    Engine::UI::ScrollView* textScroll = nullptr;
    Engine::UI::Text* mainText = nullptr;
    Engine::UI::Button* buttonAgree = nullptr;
    std::string buttonAgreeKey;
    Engine::UI::Button* buttonDisagree = nullptr;
    std::string buttonDisagreeKey;
    Engine::GameObject* loadingAnimation = nullptr;

    // Shown instead of the text and the two answers when the text could not be loaded.
    Engine::GameObject* failedPanel = nullptr;
    Engine::UI::Text* failedText = nullptr;
    std::string failedKey;
    Engine::UI::Button* buttonRetry = nullptr;
    std::string buttonRetryKey;
    Engine::UI::Button* buttonLater = nullptr;
    std::string buttonLaterKey;

    AcceptCallback onAccept;
    std::string gdprUrl;

    void Init(AcceptCallback accept, std::string url);

    State state() const { return state_; }

    // Whether `text` may be shown as the consent text: not empty, not a web page.
    static bool IsPlainText(const std::string& text);

    void Start() override;
    void DeclareLinks(Engine::Wiring& wiring) const override;

    Engine::Routine loadGDPRText(std::function<void(const std::string& text, bool ok)> onComplete);

private:
    void ShowLoading();
    void StartLoading();
    void ShowFailed();
    void Answer(bool agreed);
    void Later();
    // The label among a button's children.
    static void SetButtonLabel(Engine::UI::Button* button, const std::string& key);

    State state_ = State::Loading;
};

}  // namespace OruUnified
