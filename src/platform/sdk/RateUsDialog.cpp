/*
 * Builds the dialog once, hidden, and afterwards only switches its root object on and off.
 * OfferAfterPayout arms a timer that Update checks while the dialog is closed; Open can also be
 * called directly and drops a waiting offer. Opening captures the keyboard and Close releases it,
 * with open_ keeping the two paired. The rate and write buttons turn checked text into a link,
 * close the dialog, and record the answer in Preferences only after UrlOpener has accepted the
 * link.
 */
#include "platform/sdk/RateUsDialog.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/device/PublisherSettings.h"
#include "platform/device/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

namespace Engine {
namespace {

// Above the game's dialogs, below the social SDK's sheet and the ads.
constexpr int kDialogOrder = 8000;
// Longest address accepted, in bytes, with the @ counted.
constexpr size_t kMaxAddress = 254;

// Bytes from 0x80 up fail whether char is signed (they are negative, so not above 0x20) or
// unsigned (not below 0x7F). Empty text fails too, so neither side of an address can be blank.
bool IsAtomText(std::string_view text) {
    constexpr std::string_view refused = "?&#%,;:\"'<>()[]\\ ";
    return !text.empty() && std::all_of(text.begin(), text.end(), [refused](char c) {
        return c > 0x20 && c < 0x7F && refused.find(c) == std::string_view::npos;
    });
}

// The card's buttons share this size and label style; only name, height on the card, text, sprite
// and colours differ. The label is styled only if the button has one.
UI::Button* DialogButton(Scene& scene, const char* name, UI::Rect& card, float y, const char* label,
                         const char* sprite, Color color, Color ink) {
    UI::Button* button = UI::CreateButton(scene, name, card, UI::Anchors::Top(), {0, y}, {680, 140}, Sprite(sprite),
                                          label, color);
    if (UI::Text* text = UI::ButtonLabel(*button)) {
        text->SetFontSize(56);
        text->SetWrap(false);
        text->SetBestFit(true, 28.0f);
        text->SetBold(true);
        text->SetColor(ink);
    }
    return button;
}

}  // namespace

bool RateUsDialog::IsEmailAddress(std::string_view address) {
    if (address.size() > kMaxAddress) return false;
    const size_t at = address.find('@');
    // Exactly one @ is allowed, and not in first place. An empty domain gets past this line and is
    // refused by IsAtomText.
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (!IsAtomText(local) || !IsAtomText(domain)) return false;
    const size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.' && domain.find("..") == std::string_view::npos;
}

std::string RateUsDialog::StoreUrl(std::string_view package) {
    // The empty string is the signal on which Answered logs a warning and opens nothing; MailUrl
    // uses the same one.
    if (!PublisherSettings::IsBundleIdentifier(package)) return {};
    return "market://details?id=" + std::string(package);
}

std::string RateUsDialog::MailUrl(std::string_view address) {
    if (!IsEmailAddress(address)) return {};
    return "mailto:" + std::string(address);
}

// A key that was never stored reads as 0, so a new player counts as not having answered.
bool RateUsDialog::answered() { return Preferences::GetInt(kRatedKey, 0) == 1; }

void RateUsDialog::BuildView() {
    // A set canvas_ means the view exists, so a caller may build it early to change its texts and
    // Open will not build a second one.
    if (canvas_) return;
    Scene& s = scene();
    UI::Canvas* canvas = UI::CreateCanvas(s, "Rate Us Canvas", kDialogOrder);
    canvas_ = canvas;
    // The dimmed backdrop takes every tap that misses the card, so nothing reaches the game.
    UI::Rect* screen = UI::CreateElement(s, "Rate Us", *canvas, UI::Anchors::Stretch(), {0, 0}, {0, 0});
    auto* dim = screen->gameObject().AddComponent<UI::Image>();
    dim->SetColor(Color::FromRgba8(0, 10, 24, 170));
    screen->gameObject().AddComponent<UI::Button>()->SetTargetGraphic(dim);

    UI::Rect* card = UI::CreateElement(s, "Card", *screen, UI::Anchors::Center(), {0, 0}, {880, 1100});
    auto* paper = card->gameObject().AddComponent<UI::Image>();
    paper->SetSprite(Sprite("sprites/ui/panel.svg"));
    auto* stars = UI::Create<UI::Text>(s, "Stars", *card, UI::Anchors::Top(), {0, -130}, {800, 140});
    stars->SetFontSize(110);
    stars->SetColor(Color::FromRgba8(255, 190, 40));
    stars->SetText("\u2605\u2605\u2605\u2605\u2605");
    auto* title = UI::Create<UI::Text>(s, "Title", *card, UI::Anchors::Top(), {0, -255}, {780, 100});
    title->SetFontSize(64);
    title->SetBold(true);
    title->SetWrap(false);
    title->SetBestFit(true, 32.0f);
    title->SetColor(Color::FromRgba8(30, 42, 70));
    title->SetText("Enjoying Reel Deep?");
    title_ = title;
    auto* message = UI::Create<UI::Text>(s, "Message", *card, UI::Anchors::Top(), {0, -410}, {760, 190});
    message->SetFontSize(44);
    message->SetWrap(true);
    message->SetBestFit(true, 28.0f);
    message->SetColor(Color::FromRgba8(70, 80, 100));
    message->SetText("Tell us how we are doing: your rating helps us make the game better.");
    message_ = message;

    UI::Button* rate = DialogButton(s, "Rate", *card, -600, "Rate", "sprites/ui/button_green.svg", Color::White(),
                                   Color::White());
    rate->onClick().AddListener([this] { Rate(); });
    rate_ = rate;
    UI::Button* write =
        DialogButton(s, "Write To Us", *card, -770, "Write to us", "sprites/ui/button_blue.svg",
                                     Color::White(), Color::White());
    write->onClick().AddListener([this] { WriteToUs(); });
    write_ = write;
    UI::Button* later = DialogButton(s, "Later", *card, -940, "Later", "sprites/ui/button_grey.svg", Color::White(),
                                     Color::White());
    later->onClick().AddListener([this] { Later(); });
    later_ = later;

    screen->gameObject().SetActive(false);
    root_ = &screen->gameObject();
}

void RateUsDialog::Open() {
    // Cleared before the early return, so an offer still waiting cannot bring the dialog back
    // after the player has closed it.
    pending_ = false;
    if (open_) return;
    // Must come before the activation below, since the first call is what sets root_.
    BuildView();
    open_ = true;
    if (root_) root_->SetActive(true);
    Input::CaptureKeys(this);
}

void RateUsDialog::Close() {
    if (!open_) return;
    open_ = false;
    if (root_) root_->SetActive(false);
    Input::ReleaseKeys(this);
}

void RateUsDialog::OfferAfterPayout(int castCount) {
    // With castsBeforeOffer at 10, a castCount of 9 returns here and 10 goes on. An offer turned
    // down here leaves offeredThisRun_ unset, so a later payout can still make one.
    if (offeredThisRun_ || open_ || castCount < castsBeforeOffer || answered()) return;
    offeredThisRun_ = true;
    pending_ = true;
    // Unscaled time keeps the delay the same whatever the game's time scale is.
    offerAt_ = Time::unscaledTime() + offerDelay;
}

void RateUsDialog::Answered(const std::string& url, const char* what) {
    // Closing comes first, so the dialog goes away even when the link is bad or the opener refuses
    // it.
    Close();
    if (url.empty()) {
        Log::Warning(std::string("RateUsDialog: the ") + what + " is missing or invalid; nothing is opened");
        return;
    }
    // A refused link leaves the answer unstored, so the offer can come again in another run.
    if (!UrlOpener::Open(url)) return;
    Preferences::SetInt(kRatedKey, 1);
    Preferences::Save();
}

void RateUsDialog::Rate() {
    // Calls made while the dialog is closed do nothing, so a second tap after Close cannot open
    // the link twice.
    if (open_) Answered(StoreUrl(storePackage), "store package id");
}

void RateUsDialog::WriteToUs() {
    if (open_) Answered(MailUrl(email), "feedback address");
}

void RateUsDialog::Later() { Close(); }

void RateUsDialog::Update() {
    if (open_) {
        if (Input::GetCapturedKeyDown(this, Key::Escape)) Later();
        return;
    }
    // A moment after the payout, and not over an ad, the social sheet or another dialog.
    if (pending_ && Time::unscaledTime() >= offerAt_ && !PauseArbiter::IsHeld() && !Input::keysCaptured()) Open();
}

// Destruction does not go through Close, so the keyboard capture is given back here as well.
void RateUsDialog::OnDestroy() { Input::ReleaseKeys(this); }

}  // namespace Engine
