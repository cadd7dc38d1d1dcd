#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/UI.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Canvas;
class Text;
}  // namespace UI

// The rate-us dialog package: a small dialog over the game with three buttons.
//
//   rate        opens the game's page in the store ("market://details?id=" and the package id,
//               which the URL opener turns into the store's web page on a desktop)
//   write to us opens a mail to the feedback address ("mailto:")
//   later       closes the dialog; nothing is stored
//
// Rate and write to us store 1 under "RateUs" and save the store at once, once their link has been
// handed to the URL opener; a package id or address that fails its check opens nothing, stores
// nothing and is logged (by what is wrong, not by value).
//
// Its own timing: after a payout (OfferAfterPayout) from the tenth cast on, while "RateUs" is not 1,
// it opens by itself once per run, a moment after the payout and only while nothing pauses the game
// or holds the keyboard. While open it holds the keyboard: Escape is "later".
class RateUsDialog : public Component {
public:
    static constexpr const char* kRatedKey = "RateUs";

    std::string storePackage;  // the game's package id on the store
    std::string email;         // where feedback goes
    int castsBeforeOffer = 10;
    float offerDelay = 1.0f;  // unscaled seconds between the payout and the dialog

    // The store link of a valid package id, the mail link of a plain address; empty otherwise.
    static std::string StoreUrl(std::string_view package);
    static std::string MailUrl(std::string_view address);
    // local@domain: printable ASCII, no spaces, no characters that would add to a mailto: link
    // ('?', '&', '#', '%', ',', ';', quotes, angle brackets), a dotted domain.
    static bool IsEmailAddress(std::string_view address);

    // The rate button of the game: opens the dialog, whatever was answered before.
    void Open();
    // A payout has been paid with `castCount` casts made since install.
    void OfferAfterPayout(int castCount);
    void Rate();
    void WriteToUs();
    void Later();

    bool isOpen() const { return open_; }
    bool offerPending() const { return pending_; }
    // The player has rated or written ("RateUs" is 1).
    static bool answered();

    // The view, for taps, tests and localizing its texts; built at the first Open.
    GameObject* root() const { return root_.Get(); }
    UI::Button* rateButton() const { return rate_.Get(); }
    UI::Button* writeButton() const { return write_.Get(); }
    UI::Button* laterButton() const { return later_.Get(); }
    UI::Text* titleText() const { return title_.Get(); }
    UI::Text* messageText() const { return message_.Get(); }
    // Builds the view now (hidden), so that its texts can be set before it first shows.
    void BuildView();

    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    void Answered(const std::string& url, const char* what);

    bool open_ = false;
    bool pending_ = false;
    bool offeredThisRun_ = false;
    double offerAt_ = 0.0;
    Ref<UI::Canvas> canvas_;
    Ref<GameObject> root_;
    Ref<UI::Button> rate_;
    Ref<UI::Button> write_;
    Ref<UI::Button> later_;
    Ref<UI::Text> title_;
    Ref<UI::Text> message_;
};

}  // namespace Engine
