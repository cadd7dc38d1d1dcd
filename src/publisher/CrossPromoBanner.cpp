/*
 * Runs each banner load as two competing routines: ShowBanner fetches the list and a picture,
 * while CancelEnumerator waits for the time limit. They share loadStarted and loadFinihsed, which
 * Show resets before starting either. Init turns the list into tempBase and RemoveThis thins it
 * out; the sprite, link and bundle of the picked entry are then set together. BtnBanner and
 * shownBundle rely on loadFinihsed to know that these belong to a complete load. LateUpdate works
 * apart from all this and changes just the alpha.
 */
#include "publisher/CrossPromoBanner.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/device/PictureDecoder.h"
#include "platform/device/PublisherSettings.h"
#include "platform/device/Reachability.h"
#include "platform/device/UrlOpener.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "publisher/CrossPromoData.h"
#include "publisher/PromoLists.h"

namespace OruUnified {

using Engine::Routine;

CrossPromoBanner::CrossGame::CrossGame(std::string img_, std::string bundle_, std::string iosId_)
    : img(std::move(img_)), bundle(std::move(bundle_)), iosId(std::move(iosId_)) {}

std::string CrossPromoBanner::CrossGame::GetUrl() const { return PromoLists::StoreLink(bundle); }

void CrossPromoBanner::Start() {
    bool allow = true;
    // Among banners with onceShow, the first to start finds the flag false, takes it and shows;
    // the next finds it true and gets allow = false. A banner without onceShow is allowed either
    // way. The flag is taken even if showOnStart is off.
    if (CrossPromoData::isCrossShowed)
        allow = !onceShow;
    else if (onceShow)
        CrossPromoData::isCrossShowed = true;
    // A banner that is not shown here loses its configured delay, so a later Show() waits
    // kShortDelay instead.
    if (showOnStart && allow)
        Show();
    else
        delay = -1.0f;
}

void CrossPromoBanner::LateUpdate() {
    Engine::UI::Canvas* canvas = CanvasBanner();
    auto* rect = canvas ? canvas->GetComponent<Engine::UI::Rect>() : nullptr;
    if (!rect) return;
    // An empty reference in givesWayTo counts as not covering.
    const bool covered = std::any_of(givesWayTo.begin(), givesWayTo.end(),
                                     [](const Engine::Ref<Engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); });
    // Fading leaves the canvas enabled and shownBundle_ intact, so a load goes on behind a panel
    // and its result appears when the panel closes.
    rect->SetAlpha(covered ? 0.0f : 1.0f);
}

void CrossPromoBanner::DeclareLinks(Engine::Wiring& wiring) const {
    wiring.Need("banner image", uiBannerImg);
    wiring.Need("backdrop", backImage);
    wiring.Need("loading animation", loadingAnimation);
    wiring.Need("canvas", CanvasBanner());
}

Engine::UI::Canvas* CrossPromoBanner::CanvasBanner() const {
    return gameObject().GetComponentInParent<Engine::UI::Canvas>();
}

void CrossPromoBanner::SetCanvasShown(bool shown) {
    if (Engine::UI::Canvas* canvas = CanvasBanner()) canvas->SetEnabled(shown);
    if (!shown) shownBundle_.clear();
}

std::string CrossPromoBanner::GetCompanyName() const {
    return PromoLists::CompanyName(Engine::PublisherSettings::Current().bundleIdentifier());
}

std::string CrossPromoBanner::shownBundle() const {
    const Engine::UI::Canvas* canvas = CanvasBanner();
    // Show() does not clear shownBundle_, so during a reload the loadFinihsed test keeps the
    // previous game from being reported.
    return canvas && canvas->enabled() && loadFinihsed ? shownBundle_ : std::string();
}

void CrossPromoBanner::Show() {
    // A new load replaces one still under way, guard included.
    StopAllRoutines();
    // Both flags must be reset before the guard starts: a loadFinihsed left true by an earlier
    // load would make it ignore a stalled new one.
    loadStarted = false;
    loadFinihsed = false;
    // The guard goes first, so that when both wait as long it acts before the load goes on.
    StartRoutine(CancelEnumerator());
    StartRoutine(ShowBanner());
}

Routine CrossPromoBanner::ShowBanner() {
    // Leaving before loadStarted is set means the guard does nothing either, and the canvas stays
    // as it was.
    if (Engine::Reachability::Current() == Engine::NetworkReachability::NotReachable) co_return;
    loadStarted = true;
    SetCanvasShown(true);
    backImage->gameObject().SetActive(true);
    loadingAnimation->SetActive(true);
    uiBannerImg->gameObject().SetActive(false);

    // The guard's clock is already running: a delay of 1.5 leaves 2.5 of the 4 seconds for both
    // downloads.
    co_await Engine::WaitForSeconds{delay > 0.0f ? delay : kShortDelay};

    const std::string company = GetCompanyName();
    // This exit and those below leave the loading animation up and loadFinihsed false; the guard
    // then hides the canvas when its time is over.
    if (company.empty() || bannerServerURL.empty()) co_return;
    const std::string url = PromoLists::FormatUrl(bannerServerURL, PromoLists::UrlEncode(company), PromoLists::kPlatform);
    // Counted before the answer arrives, so failed downloads are included.
    ++listRequests_;
    const Engine::DownloadResult list = co_await Engine::Downloads::Text(url);
    if (!list.ok || list.body.empty()) co_return;

    Init(list.body);
    if (tempBase.empty()) co_return;
    // A copy, so that the entry outlives any change to tempBase during the picture download.
    const CrossGame game = tempBase[static_cast<size_t>(PromoLists::Pick(static_cast<int>(tempBase.size())))];
    const Engine::DownloadResult bytes = co_await Engine::Downloads::Bytes(game.img);
    if (!bytes.ok) co_return;
    const Engine::PictureDecoder::Picture picture = Engine::PictureDecoder::Decode(bytes.body, game.img);
    if (!picture.ok()) {
        Engine::Log::Warning("CrossPromoBanner: the banner picture of " + game.bundle + " does not decode");
        co_return;
    }
    uiBannerImg->SetSprite(picture.sprite);
    bannerAppURL = game.GetUrl();
    shownBundle_ = game.bundle;
    uiBannerImg->gameObject().SetActive(true);
    loadingAnimation->SetActive(false);
    // Set last, with no wait since the picture arrived, so the guard and the button see either
    // none of the new values or all of them.
    loadFinihsed = true;
}

Routine CrossPromoBanner::CancelEnumerator() {
    co_await Engine::WaitForSeconds{kGuardSeconds};
    // loadStarted is still false when ShowBanner left for want of a network.
    if (loadStarted && !loadFinihsed) {
        SetCanvasShown(false);
        StopAllRoutines();
    }
}

void CrossPromoBanner::Init(std::string_view _txtFile) {
    tempBase.clear();
    for (const std::string_view line : PromoLists::Lines(_txtFile)) {
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = PromoLists::Fields(line, ";,");
        // Both the picture and the game are needed; a line without them is no entry.
        if (fields.size() < 2) continue;
        if (!PromoLists::IsContentUrl(fields[0]) || !PromoLists::IsStoreId(fields[1])) continue;
        tempBase.emplace_back(std::string(fields[0]), std::string(fields[1]),
                              fields.size() > 2 ? std::string(fields[2]) : std::string());
    }
    // Filtering comes after parsing and may empty the list: if this game is the sole valid entry,
    // tempBase ends with none and ShowBanner stops before picking.
    RemoveThis();
}

void CrossPromoBanner::RemoveThis() {
    if (!removeThisApp) return;
    const std::string own = Engine::PublisherSettings::Current().bundleIdentifier();
    std::erase_if(tempBase, [&](const CrossGame& game) { return PromoLists::IsSameApp(game.bundle, own); });
}

void CrossPromoBanner::BtnBanner() {
    if (!loadFinihsed) return;
    Engine::Log::Info("OPEN " + bannerAppURL);
    Engine::UrlOpener::Open(bannerAppURL);
    SetCanvasShown(false);
}

}  // namespace OruUnified
