/*
 * Stands in for a social network's SDK with a sheet drawn over the game. Init checks the settings
 * given to Configure and reports back later, and opening or closing the sheet tells the game to
 * wait or go on. These callbacks pass through a queue that Update empties, so the game is not
 * called back from inside its own call. Configure has to come before Init, which judges the
 * settings as they are at that moment.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace Engine {
namespace {

// Above the game and its dialogs, below nothing but the ads SDK's full-screen ads.
constexpr int kOverlayOrder = 9000;
constexpr size_t kMaxAppIdDigits = 20;
constexpr size_t kClientTokenLength = 32;
constexpr size_t kMaxDisplayName = 80;

// A missing key, a value of another type and settings that are no object all give an empty string,
// so callers have one case to check. An appId written as the number 123 rather than "123" thus
// counts as missing.
std::string StringMember(const nlohmann::json& settings, const char* key) {
    if (!settings.is_object()) return {};
    const auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The cast is needed because the ctype functions are undefined for negative char values, which
// bytes above 127 can be. Empty text passes, so callers check the length themselves.
bool AllOf(const std::string& text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// Returns the names of the bad settings, as in "appId, clientToken", and an empty string when all
// three are good. Only names are listed, never values, so the result can go to the log.
std::string LocalSocialSdk::SettingsProblems(const nlohmann::json& settings) {
    std::string problems;
    auto add = [&problems](const char* key) {
        if (!problems.empty()) problems += ", ";
        problems += key;
    };
    const std::string appId = StringMember(settings, "appId");
    if (appId.empty() || appId.size() > kMaxAppIdDigits || !AllOf(appId, isdigit)) add("appId");
    const std::string token = StringMember(settings, "clientToken");
    if (token.size() != kClientTokenLength || !AllOf(token, isxdigit)) add("clientToken");
    const std::string name = StringMember(settings, "displayName");
    // The length is counted in bytes, not in letters.
    if (name.empty() || name.size() > kMaxDisplayName || !AllOf(name, isprint)) add("displayName");
    return problems;
}

void LocalSocialSdk::Configure(const nlohmann::json& settings) {
    // Anything but an object is replaced by an empty one, so that Init then reports every setting
    // as missing.
    settings_ = settings.is_object() ? settings : nlohmann::json::object();
    // Whatever a line might quote later, the token never reaches the log.
    Log::AddSecret(StringMember(settings_, "clientToken"));
}

void LocalSocialSdk::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

void LocalSocialSdk::Init(const std::string& locale, InitDelegate onInitComplete, HideDelegate onHideGame) {
    // Only the first call counts, even if it failed; the delegates of a later one are dropped.
    if (initStarted_) return;
    initStarted_ = true;
    locale_ = locale;
    onHideGame_ = std::move(onHideGame);
    const std::string problems = SettingsProblems(settings_);
    if (!problems.empty()) Log::Warning("LocalSocialSdk: missing or invalid social." + problems + " in the settings");
    // Success is decided now, but `initialized_` changes only when the event runs, just before the
    // delegate. The delegate is called after a failure too, so being called does not mean success.
    const bool succeeds = problems.empty() && !failInitialization;
    Post([this, succeeds, done = std::move(onInitComplete)] {
        initialized_ = succeeds;
        if (done) done();
    });
}

void LocalSocialSdk::ActivateApp() {
    // Calls made before initialisation has completed, or after it failed, are not counted.
    if (initialized_) ++activations_;
}

void LocalSocialSdk::ShowOverlay() {
    // A second call while the sheet is up would queue another hide event without a matching show.
    if (showing_) return;
    BuildOverlay();
    showing_ = true;
    if (overlay_) overlay_->SetActive(true);
    Input::CaptureKeys(this);
    Post([this] {
        // False means that the game is covered and should wait; CloseOverlay sends true when it is
        // back in view.
        if (onHideGame_) onHideGame_(false);
    });
}

void LocalSocialSdk::CloseOverlay() {
    // Done and Escape can both arrive for the same sheet; only the first closes it and queues an
    // event.
    if (!showing_) return;
    showing_ = false;
    if (overlay_) overlay_->SetActive(false);
    Input::ReleaseKeys(this);
    Post([this] {
        if (onHideGame_) onHideGame_(true);
    });
}

void LocalSocialSdk::BuildOverlay() {
    // Built once, so the display name is read only at the first opening; settings given after that
    // do not change the header.
    if (canvas_) return;
    Scene& s = scene();
    UI::Canvas* canvas = UI::CreateCanvas(s, "Social SDK Canvas", kOverlayOrder);
    canvas_ = canvas;
    // The backdrop is a button of its own, so that no tap reaches the game beneath the sheet.
    UI::Rect* screen = UI::CreateElement(s, "Social Sheet", *canvas, UI::Anchors::Stretch(), {0, 0}, {0, 0});
    auto* backdrop = screen->gameObject().AddComponent<UI::Image>();
    backdrop->SetColor(Color::FromRgba8(10, 14, 30, 235));
    screen->gameObject().AddComponent<UI::Button>()->SetTargetGraphic(backdrop);

    UI::Rect* card = UI::CreateElement(s, "Card", *screen, UI::Anchors::Center(), {0, 0}, {900, 1000});
    card->gameObject().AddComponent<UI::Image>()->SetColor(Color::FromRgba8(246, 247, 250));
    UI::Rect* header = UI::CreateElement(s, "Header", *card, UI::Anchors::Top(), {0, -90}, {900, 180});
    header->gameObject().AddComponent<UI::Image>()->SetColor(Color::FromRgba8(59, 89, 152));
    auto* brand = UI::Create<UI::Text>(s, "Brand", *header, UI::Anchors::Stretch(), {0, 0}, {0, 0});
    brand->SetFontSize(64);
    brand->SetBold(true);
    brand->SetColor(Color::White());
    const std::string name = StringMember(settings_, "displayName");
    brand->SetText(name.empty() ? "Social" : name);
    auto* message = UI::Create<UI::Text>(s, "Message", *card, UI::Anchors::Center(), {0, 40}, {780, 480});
    message->SetFontSize(54);
    message->SetWrap(true);
    message->SetColor(Color::FromRgba8(40, 44, 60));
    message->SetText("Share your catch with your friends\n\nThe game waits while this page is open");
    UI::Button* done = UI::CreateButton(s, "Done", *card, UI::Anchors::Bottom(), {0, 130}, {600, 140}, {}, "Done",
                                        Color::FromRgba8(59, 89, 152));
    if (UI::Text* label = UI::ButtonLabel(*done)) {
        label->SetFontSize(58);
        label->SetColor(Color::White());
    }
    done->onClick().AddListener([this] { CloseOverlay(); });
    close_ = &done->gameObject();
    screen->gameObject().SetActive(false);
    overlay_ = &screen->gameObject();
}

void LocalSocialSdk::Update() {
    // Read before the queue is emptied, so the game hears of the closing in the same frame.
    if (showing_ && Input::GetCapturedKeyDown(this, Key::Escape)) CloseOverlay();
    // Handlers may post further events; those wait for the next frame.
    std::vector<std::function<void()>> due;
    // Swapped out first, as a handler that posts while `events_` is being looped over could move
    // its elements.
    due.swap(events_);
    for (auto& event : due) event();
}

// The sheet may still be open at this point, and its key capture must not outlive the component.
void LocalSocialSdk::OnDestroy() { Input::ReleaseKeys(this); }

}  // namespace Engine
