/*
 * Takes the consent popup through its three states. Start labels and connects the buttons, then
 * StartLoading shows the Loading state and runs loadGDPRText, whose callback leads to Shown or,
 * through ShowFailed, to Failed. Retry goes back to StartLoading, while Answer and Later stop the
 * download, destroy the popup and report to onAccept. Since the first download begins in Start,
 * Init has to be called before that.
 */
#include "publisher/GDPRPopup.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/base/Log.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"
#include "publisher/LocalizationService.h"

namespace OruUnified {

namespace {

namespace ui = Engine::UI;

std::string Localized(const std::string& key) {
    return Oru::Localization::LocalizationService::Instance()->GetTextByKey(key);
}

// The room under the last line of the text, in reference pixels.
constexpr float kTextPadding = 90.0f;  // the sheet's fade covers the foot

}  // namespace

void GDPRPopup::Init(AcceptCallback accept, std::string url) {
    onAccept = std::move(accept);
    gdprUrl = std::move(url);
}

// Skips leading white space, then compares the start of the text in lower case: "\n <HTML>"
// becomes "<html>" and is refused, as is a text of white space alone. The cast to unsigned char
// matters for UTF-8, whose bytes above 127 may be negative as char, which isspace does not accept.
bool GDPRPopup::IsPlainText(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    if (rest.empty()) return false;
    // A portal or an error page of a proxy, not a consent text.
    std::string head(rest.substr(0, 16));
    // Sixteen characters are enough, as the longest prefix tested, "<!doctype", has nine.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return !(head.starts_with("<!doctype") || head.starts_with("<html") || head.starts_with("<?xml") ||
             head.starts_with("<head") || head.starts_with("<body"));
}

void GDPRPopup::DeclareLinks(Engine::Wiring& wiring) const {
    wiring.Need("title", titleText);
    wiring.Need("text scroll", textScroll);
    wiring.Need("consent text", mainText);
    wiring.Need("agree button", buttonAgree);
    wiring.Need("disagree button", buttonDisagree);
    wiring.Need("loading indicator", loadingAnimation);
    wiring.Need("failure panel", failedPanel);
    wiring.Need("retry button", buttonRetry);
    wiring.Need("later button", buttonLater);
}

// A missing button, or one without a text among its children, is left as it is.
void GDPRPopup::SetButtonLabel(ui::Button* button, const std::string& key) {
    if (!button) return;
    if (ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>(true)) label->SetText(Localized(key));
}

void GDPRPopup::Start() {
    if (titleText) titleText->SetText(Localized(titleKey));
    SetButtonLabel(buttonAgree, buttonAgreeKey);
    SetButtonLabel(buttonDisagree, buttonDisagreeKey);
    SetButtonLabel(buttonRetry, buttonRetryKey);
    SetButtonLabel(buttonLater, buttonLaterKey);
    if (failedText) failedText->SetText(Localized(failedKey));

    if (buttonAgree) {
        buttonAgree->SetInteractable(false);
        // Earlier listeners are dropped first, so that one press gives one answer; the other
        // buttons do the same.
        buttonAgree->onClick().RemoveAllListeners();
        buttonAgree->onClick().AddListener([this] { Answer(true); });
    }
    // Unlike agree, disagree is not disabled here: the player may decline without waiting for the
    // text.
    if (buttonDisagree) {
        buttonDisagree->onClick().RemoveAllListeners();
        buttonDisagree->onClick().AddListener([this] { Answer(false); });
    }
    if (buttonRetry) {
        buttonRetry->onClick().RemoveAllListeners();
        buttonRetry->onClick().AddListener([this] { StartLoading(); });
    }
    if (buttonLater) {
        buttonLater->onClick().RemoveAllListeners();
        buttonLater->onClick().AddListener([this] { Later(); });
    }
    StartLoading();
}

// Also undoes ShowFailed, since a retry comes from the Failed state: both answer buttons were
// deactivated there and have to come back, agree still without effect until the text is shown.
void GDPRPopup::ShowLoading() {
    state_ = State::Loading;
    if (textScroll) textScroll->gameObject().SetActive(false);
    if (loadingAnimation) loadingAnimation->SetActive(true);
    if (failedPanel) failedPanel->SetActive(false);
    if (buttonAgree) {
        buttonAgree->SetInteractable(false);
        buttonAgree->gameObject().SetActive(true);
    }
    if (buttonDisagree) buttonDisagree->gameObject().SetActive(true);
}

void GDPRPopup::StartLoading() {
    ShowLoading();
    // Ends a download still under way, so that two of them cannot both reach the callback below
    // and set the state in turn.
    StopAllRoutines();
    StartRoutine(loadGDPRText([this](const std::string& text, bool ok) {
        if (!ok) {
            ShowFailed();
            // Reports that there is no answer yet, but the popup stays open. onAccept can
            // therefore be called several times: a failed load, a retry and then agree give
            // (false, false) followed by (true, true). The receiver should take userClick as the
            // sign of a final answer.
            if (onAccept) onAccept(false, false);
            return;
        }
        state_ = State::Shown;
        if (textScroll) textScroll->gameObject().SetActive(true);
        if (loadingAnimation) loadingAnimation->SetActive(false);
        if (buttonAgree) buttonAgree->SetInteractable(true);
        if (mainText) {
            mainText->SetText(text);
            // The scroll content as tall as the text, so all of it can be read.
            if (textScroll && textScroll->content()) {
                // Measured after SetText, so that the height is that of the new text. A text 1200
                // high gives 1290 for both the content and the text's own rectangle; their widths
                // stay unchanged.
                const float height = mainText->preferredSize().y + kTextPadding;
                ui::Rect* content = textScroll->content();
                content->SetSizeDelta({content->sizeDelta().x, height});
                if (ui::Rect* rect = mainText->GetComponent<ui::Rect>()) rect->SetSizeDelta({rect->sizeDelta().x, height});
                textScroll->SetScrollOffset(0.0f);
            }
        }
    }));
}

// Takes both answers away along with the text, so that the player is not asked to agree or
// disagree to something that could not be read. Retry and later remain.
void GDPRPopup::ShowFailed() {
    state_ = State::Failed;
    if (textScroll) textScroll->gameObject().SetActive(false);
    if (loadingAnimation) loadingAnimation->SetActive(false);
    if (buttonAgree) {
        buttonAgree->SetInteractable(false);
        buttonAgree->gameObject().SetActive(false);
    }
    if (buttonDisagree) buttonDisagree->gameObject().SetActive(false);
    if (failedPanel) failedPanel->SetActive(true);
}

void GDPRPopup::Answer(bool agreed) {
    // Disagree may come while the text still downloads: that download ends here.
    StopAllRoutines();
    scene().Destroy(&gameObject());
    if (onAccept) onAccept(true, agreed);
}

// Gives onAccept the same values as a failed load, (false, false), so the receiver sees no
// decision in either case; the difference is that the popup goes away.
void GDPRPopup::Later() {
    StopAllRoutines();
    scene().Destroy(&gameObject());
    if (onAccept) onAccept(false, false);
}

// Calls onComplete once, on success or on failure, unless the routine is stopped during the
// download; then it is not called at all, which is what Answer, Later and a retry count on.
Engine::Routine GDPRPopup::loadGDPRText(std::function<void(const std::string& text, bool ok)> onComplete) {
    Engine::DownloadOptions options = Engine::Downloads::Defaults();
    // Only the size limit departs from the default options: 64 * 1024 = 65536 bytes.
    options.maxBytes = kMaxTextBytes;
    const Engine::DownloadResult result = co_await Engine::Downloads::Text(gdprUrl, options);
    if (result.ok && IsPlainText(result.body)) {
        onComplete(result.body, true);
        co_return;
    }
    // An ok result at this point is one that arrived but was refused by IsPlainText, an empty body
    // included.
    if (result.ok)
        Engine::Log::Warning("GDPRPopup: the consent text's address answered with a web page; it is not shown");
    else
        Engine::Log::Warning(std::string("GDPRPopup: the consent text could not be loaded: ") +
                             std::string(Engine::DownloadErrorName(result.error)));
    onComplete(std::string(), false);
}

}  // namespace OruUnified
