/*
 * Plays the part of an ad network inside the game. A load request waits in a list until its time
 * is up, Update then draws whether it is filled, and a filled one puts its id in a ready set that
 * showing an ad takes it out of again. The ad on screen is held in one state, `showing_`, which
 * decides what the overlay, the keys, the countdown and the close button do. Results go back to
 * the game through one event queue that Update empties at the end of its frame, so no handler runs
 * inside the call that caused it.
 */
#include "platform/sdk/LocalAdsSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"

namespace Engine {

namespace {
// Error codes as mediation SDKs report them.
constexpr int kNoFill = 204;
// Reported both when no ad is loaded for the id and when another ad already holds the screen.
constexpr int kNotReady = -24;
// Above every game canvas, the development placeholder included.
constexpr int kOverlayOrder = 10000;
constexpr Vec2 kBannerSize{960.0f, 150.0f};
}  // namespace

// The seed is read once, here, so changing the field later does not alter the draws. With the same
// seed and fill rate, loads that finish in the same order get the same results.
void LocalAdsSdk::Awake() { random_.seed(seed); }

// An ad may still be up when the component goes; without this its capture would outlast it.
void LocalAdsSdk::OnDestroy() { Input::ReleaseKeys(this); }

// Only whether a key was given is kept, for the warning in Initialize; the key itself is not
// stored.
void LocalAdsSdk::SetSdkKey(const std::string& key) { keySet_ = !key.empty(); }

void LocalAdsSdk::Initialize() {
    // A second call does nothing, so onInitialized is queued once. A missing key only warns and
    // does not stop initialisation.
    if (initialized_) return;
    if (!keySet_) Log::Warning("LocalAdsSdk: initialised without an SDK key");
    initialized_ = true;
    // The handler is looked up when the event runs, not when it is queued, so one assigned after
    // this call but before the queue is emptied is still called.
    Post([this] {
        if (onInitialized) onInitialized();
    });
}

// The override wins over the field, and the clamp comes last so that it covers both: 1.5 from
// either source counts as 1.
float LocalAdsSdk::FillRate() const { return std::clamp(fillRateOverride.value_or(fillRate), 0.0f, 1.0f); }

// A negative latency counts as 0, which makes a load finish at the next Update that looks at it.
float LocalAdsSdk::LoadLatency() const { return std::max(0.0f, loadLatencyOverride.value_or(loadLatency)); }

void LocalAdsSdk::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

void LocalAdsSdk::Load(const std::string& id, Kind kind) {
    // The finishing time is fixed here, so a later change of latency affects later requests only;
    // the fill rate, by contrast, is read when the load finishes. Asking twice for one id makes
    // two entries, each with its own result, but the ready set holds the id once.
    loading_.push_back({id, kind, Time::unscaledTime() + LoadLatency()});
}

void LocalAdsSdk::LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, Kind::Interstitial); }
void LocalAdsSdk::LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, Kind::Rewarded); }

bool LocalAdsSdk::IsInterstitialReady(const std::string& adUnitId) const {
    // A loaded ad counts as not ready while any ad is on screen. Its id stays in the set, so it is
    // ready again once that ad closes.
    return showing_ == Kind::None && readyInterstitials_.count(adUnitId) > 0;
}

bool LocalAdsSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return showing_ == Kind::None && readyRewarded_.count(adUnitId) > 0;
}

void LocalAdsSdk::ShowInterstitial(const std::string& adUnitId) { Show(adUnitId, Kind::Interstitial); }
void LocalAdsSdk::ShowRewardedAd(const std::string& adUnitId) { Show(adUnitId, Kind::Rewarded); }

void LocalAdsSdk::Show(const std::string& id, Kind kind) {
    std::set<std::string>& ready = kind == Kind::Rewarded ? readyRewarded_ : readyInterstitials_;
    // The order of the two tests matters: erase runs only when the screen is free, so a show
    // refused because of another ad keeps the loaded one. When it does run, it uses the ad up, and
    // the next show needs a new load.
    if (showing_ != Kind::None || ready.erase(id) == 0) {
        Post([this, id, kind] {
            ErrorEvent& failed = kind == Kind::Rewarded ? onRewardedDisplayFailed : onInterstitialDisplayFailed;
            if (failed) failed(id, kNotReady);
        });
        return;
    }
    showing_ = kind;
    Input::CaptureKeys(this);
    showingId_ = id;
    shownAt_ = Time::unscaledTime();
    rewardGranted_ = false;
    // The title needs the overlay to exist and picks its words from `showing_` and
    // `rewardGranted_`, so both are set, and the overlay built, before ShowTitle.
    BuildOverlay();
    ShowTitle();
    if (screen_) screen_->SetActive(true);
    // The overlay is reused from ad to ad; refreshing it now replaces the countdown and close
    // button left by the previous one without waiting for the next Update.
    RefreshOverlay();
    if (kind == Kind::Rewarded)
        Post([this, id] {
            if (onRewardedDisplayed) onRewardedDisplayed(id);
        });
}

int LocalAdsSdk::secondsLeft() const {
    if (showing_ == Kind::None) return 0;
    const float length = showing_ == Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
    const double left = length - (Time::unscaledTime() - shownAt_);
    // Rounded up, so that 0 appears only when the full time has passed: of 5 seconds, 4.8 left
    // reads 5 and 0.1 left still reads 1. The reward and the closing rules rely on this.
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

// False with no ad on screen, which is what makes a stray CloseAd harmless to the state.
bool LocalAdsSdk::closable() const {
    // An interstitial holds the screen until its countdown is over, as real ones do.
    return showing_ == Kind::Rewarded || (showing_ == Kind::Interstitial && secondsLeft() == 0);
}

void LocalAdsSdk::CloseAd() {
    if (!closable()) return;
    // Kind and id are copied because the event runs later, when the members may already describe
    // another ad.
    const Kind kind = showing_;
    const std::string id = showingId_;
    // Cleared before the hidden event is delivered, so a handler of that event can show the next
    // loaded ad at once.
    showing_ = Kind::None;
    Input::ReleaseKeys(this);
    if (screen_) screen_->SetActive(false);
    Post([this, id, kind] {
        IdEvent& hidden = kind == Kind::Rewarded ? onRewardedHidden : onInterstitialHidden;
        if (hidden) hidden(id);
    });
}

// A click is only reported: the ad stays up and its countdown runs on.
void LocalAdsSdk::ClickAd() {
    if (showing_ == Kind::None) return;
    const Kind kind = showing_;
    const std::string id = showingId_;
    Post([this, id, kind] {
        IdEvent& clicked = kind == Kind::Rewarded ? onRewardedClicked : onInterstitialClicked;
        if (clicked) clicked(id);
    });
}

void LocalAdsSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // There is one banner object. Creating another banner takes over its id and place, and calls
    // with the earlier id are ignored from then on.
    bannerId_ = adUnitId;
    bannerPosition_ = position;
    bannerCreated_ = true;
    BuildOverlay();
    if (!banner_) return;
    auto* rect = banner_->GetComponent<UI::Rect>();
    const bool top = position == BannerPosition::TopLeft || position == BannerPosition::TopCenter ||
                     position == BannerPosition::TopRight;
    const bool bottom = position == BannerPosition::BottomLeft || position == BannerPosition::BottomCenter ||
                        position == BannerPosition::BottomRight;
    const bool left = position == BannerPosition::TopLeft || position == BannerPosition::BottomLeft;
    const bool right = position == BannerPosition::TopRight || position == BannerPosition::BottomRight;
    // Left wins over right and top over bottom, and what matches neither is centred: TopRight
    // gives {1, 1}, BottomCenter {0.5, 0}. Using the same point as the pivot puts the strip's own
    // corner or edge on the screen's, so the offset can stay 0.
    const Vec2 anchor{left ? 0.0f : right ? 1.0f : 0.5f, top ? 1.0f : bottom ? 0.0f : 0.5f};
    rect->SetAnchors(UI::Anchors::At(anchor));
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(kBannerSize);
    // A banner that was visible before is hidden again here and needs a new ShowBanner.
    banner_->SetActive(false);
}

void LocalAdsSdk::ShowBanner(const std::string& adUnitId) {
    if (!bannerCreated_ || adUnitId != bannerId_ || !banner_) return;
    banner_->SetActive(true);
}

void LocalAdsSdk::DestroyBanner(const std::string& adUnitId) {
    if (!bannerCreated_ || adUnitId != bannerId_) return;
    // Only the state is dropped; the strip stays in the scene, hidden, for the next CreateBanner.
    bannerCreated_ = false;
    if (banner_) banner_->SetActive(false);
}

UI::Text* LocalAdsSdk::bannerText() const { return bannerLabel_.Get(); }

UI::Text* LocalAdsSdk::titleText() const { return title_.Get(); }

void LocalAdsSdk::SetWords(Words words) {
    words_ = std::move(words);
    ShowTitle();
}

void LocalAdsSdk::ShowTitle() {
    // With no ad up there is nothing to retitle; new words wait in `words_` until Show calls this
    // again.
    if (!title_ || showing_ == Kind::None) return;
    if (rewardGranted_) {
        title_->SetText(words_.rewardEarned);
        return;
    }
    // A rewarded ad without consent reads, with the default words, "Rewarded ad", "Watch to the
    // end for your reward" and "Not personalised" on three lines. Consent is read at this moment,
    // so a change shows at the next retitling.
    std::string text = showing_ == Kind::Rewarded ? words_.rewarded : words_.interstitial;
    if (showing_ == Kind::Rewarded) {
        text += '\n';
        text += words_.watchToTheEnd;
    }
    text += '\n';
    text += hasUserConsent() ? words_.personalised : words_.notPersonalised;
    title_->SetText(std::move(text));
}

bool LocalAdsSdk::isBannerVisible() const { return bannerCreated_ && banner_ && banner_->activeSelf(); }

void LocalAdsSdk::BuildOverlay() {
    // Built once and reused: Show, CreateBanner and BuildView all come through here, and a second
    // canvas would leave the first one behind.
    if (canvas_) return;
    Scene& s = scene();
    UI::Canvas* canvas = UI::CreateCanvas(s, "Ads SDK Canvas", kOverlayOrder);
    canvas_ = canvas;

    UI::Rect* screen = UI::CreateElement(s, "Ad", *canvas, UI::Anchors::Stretch(), {0, 0}, {0, 0});
    auto* body = screen->gameObject().AddComponent<UI::Button>();
    auto* backdrop = screen->gameObject().AddComponent<UI::Image>();
    backdrop->SetColor(Color::FromRgba8(18, 20, 28, 245));
    body->SetTargetGraphic(backdrop);
    body->onClick().AddListener([this] { ClickAd(); });
    auto* title = UI::Create<UI::Text>(s, "Title", *screen, UI::Anchors::Center(), {0, 120}, {960, 400});
    title->SetFontSize(64);
    title->SetBold(true);
    title->SetWrap(true);
    // Long words in some languages: it shrinks rather than runs over the screen's edges.
    title->SetBestFit(true, 40.0f);
    title->SetColor(Color::White());
    title_ = title;
    auto* countdown = UI::Create<UI::Text>(s, "Countdown", *screen, UI::Anchors::TopLeft(), {150, -120}, {200, 120});
    countdown->SetFontSize(64);
    countdown->SetColor(Color::FromRgba8(255, 226, 92));
    countdown_ = countdown;
    UI::Button* close = UI::CreateButton(s, "Close", *screen, UI::Anchors::TopRight(), {-110, -120}, {130, 130},
                                         Sprite("sprites/ui/icon_close.svg"));
    close->onClick().AddListener([this] { CloseAd(); });
    close_ = close;
    screen->gameObject().SetActive(false);
    screen_ = &screen->gameObject();

    // The bottom centre is just a starting place; CreateBanner sets anchors, pivot and size again.
    UI::Rect* banner = UI::CreateElement(s, "Banner", *canvas, UI::Anchors::Bottom(), {0, 0}, kBannerSize, {0.5f, 0.0f});
    auto* strip = banner->gameObject().AddComponent<UI::Image>();
    strip->SetColor(Color::FromRgba8(236, 236, 240, 255));
    auto* label = UI::Create<UI::Text>(s, "Label", *banner, UI::Anchors::Stretch(), {0, 0}, {0, 0});
    label->SetFontSize(44);
    label->SetColor(Color::FromRgba8(60, 64, 80));
    label->SetText("Ad  ·  banner");
    bannerLabel_ = label;
    banner->gameObject().SetActive(false);
    banner_ = &banner->gameObject();
}

void LocalAdsSdk::RefreshOverlay() {
    if (showing_ == Kind::None) return;
    const int left = secondsLeft();
    if (countdown_) countdown_->SetText(left > 0 ? std::to_string(left) : "");
    if (close_) close_->gameObject().SetActive(closable());
    // This runs every frame of the ad, so `rewardGranted_` is what limits it to one reward per
    // showing. It is set before ShowTitle, which chooses the reward text by it.
    if (showing_ == Kind::Rewarded && left == 0 && !rewardGranted_) {
        rewardGranted_ = true;
        ShowTitle();
        const std::string id = showingId_;
        Post([this, id] {
            if (onRewardedReceivedReward) onRewardedReceivedReward(id, "reward", 1);
        });
    }
}

void LocalAdsSdk::TakeKeys() {
    if (showing_ == Kind::None) return;
    const bool confirm = Input::GetCapturedKeyDown(this, Key::Space) || Input::GetCapturedKeyDown(this, Key::Enter);
    const bool cancel = Input::GetCapturedKeyDown(this, Key::Escape);
    // Space and Enter need the countdown test of their own, because closable() is true for a
    // rewarded ad from its start.
    if ((confirm && secondsLeft() == 0) || (cancel && closable())) CloseAd();
}

void LocalAdsSdk::Update() {
    const double now = Time::unscaledTime();
    // The index moves on only past entries that stay. After an erase the next entry has slid into
    // the same slot, and moving on would skip it for this frame.
    for (size_t i = 0; i < loading_.size();) {
        if (loading_[i].doneAt > now) {
            ++i;
            continue;
        }
        // Copied first, since the erase below destroys the entry.
        const Loading done = loading_[i];
        loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
        // The draw lies in [0, 1), so with a strict comparison a rate of 0 never fills, and 0.25
        // fills about one load in four.
        const bool filled = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < FillRate();
        // The id is ready before its loaded event is delivered, so a handler can show the ad
        // straight away.
        if (filled) (done.kind == Kind::Rewarded ? readyRewarded_ : readyInterstitials_).insert(done.id);
        Post([this, done, filled] {
            if (done.kind == Kind::Rewarded) {
                if (filled && onRewardedLoaded) onRewardedLoaded(done.id);
                if (!filled && onRewardedLoadFailed) onRewardedLoadFailed(done.id, kNoFill);
            } else {
                if (filled && onInterstitialLoaded) onInterstitialLoaded(done.id);
                if (!filled && onInterstitialLoadFailed) onInterstitialLoadFailed(done.id, kNoFill);
            }
        });
    }
    // The overlay first, so that a key in the frame the countdown runs out closes an ad that has
    // just granted its reward.
    RefreshOverlay();
    TakeKeys();
    // Handlers may post further events; those wait for the next frame.
    std::vector<std::function<void()>> due;
    // Looping over `events_` itself would break when a handler posts, as the vector may move its
    // elements. What this frame queued above is still delivered in this frame.
    due.swap(events_);
    for (auto& event : due) event();
}

}  // namespace Engine
