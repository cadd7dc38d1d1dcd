/*
 * Loads a promotion through a chain: StartLoadingBanners builds the address, LoadAllPromoInfo
 * downloads and parses the list, and its callback LoadNextBanner hands a random entry to
 * LoadPromo. LoadPromo prepares the media first, then fills the texts and the button, and reveals
 * the content last. listLoading_ keeps a second list download from starting beside the first.
 * Enabling the panel again repeats the chain unless videoLoaded says that a video is ready to
 * resume.
 */
#include "publisher/CrossPromoPanel.h"

#include "platform/base/Log.h"
#include "platform/device/PictureDecoder.h"
#include "platform/device/PublisherSettings.h"
#include "platform/device/UrlOpener.h"
#include "platform/drawing/RenderTexture.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "platform/video/VideoPlayer.h"
#include "publisher/IPromoCover.h"
#include "publisher/PromoLists.h"

namespace OruUnified {

using Engine::Routine;

void CrossPromoPanel::Start() {
    started_ = true;
    if (loadOnStart) StartLoadingBanners();
}

void CrossPromoPanel::OnEnable() {
    // A prepared video is resumed where the panel left it, without asking for the list again.
    if (videoLoaded) {
        if (videoPlayer) videoPlayer->Play();
        return;
    }
    // The first enabling comes just before the start, which loads the list itself.
    if (!started_ && loadOnStart) return;
    StartLoadingBanners();
}

// A stopped LoadAllPromoInfo cannot clear listLoading_ itself; left true, the flag would make
// StartLoadingBanners return at once from then on.
void CrossPromoPanel::OnDisable() {
    // Deactivation stops the panel's routines, a list download among them.
    listLoading_ = false;
    if (videoPlayer) videoPlayer->Pause();
}

void CrossPromoPanel::DeclareLinks(Engine::Wiring& wiring) const {
    wiring.Need("content panel", contentPanel);
    wiring.Need("title text", titleText);
    wiring.Need("game name text", gameNameText);
    wiring.Need("picture content", pictureContent);
    wiring.Need("video player", videoPlayer);
    wiring.Need("video content", videoContent);
    wiring.Need("play button", buttonPlay);
    wiring.Need("cover", cover);
}

// hasShown_ stays true after the first promotion, so the panel's own active flag decides whether
// one is on screen. The pointer leads to shown_, which the next LoadPromo overwrites; don't keep
// it across loads.
const PromoGameInfo* CrossPromoPanel::shownGame() const {
    return hasShown_ && contentPanel && contentPanel->activeSelf() ? &shown_ : nullptr;
}

std::string CrossPromoPanel::GetCompanyName() const {
    return PromoLists::CompanyName(Engine::PublisherSettings::Current().bundleIdentifier());
}

void CrossPromoPanel::StartLoadingBanners() {
    if (listLoading_) return;
    const std::string company = GetCompanyName();
    const Engine::PublisherSettings settings = Engine::PublisherSettings::Current();
    if (company.empty() || settings.baseUrl().empty()) {
        Engine::Log::Warning("CrossPromoPanel: no publisher name or server in the settings; no promotion");
        return;
    }
    // The placeholders are numbered by argument, not by place: a publisher encoded as "abc" and a
    // platform "p" give "/promo/new/p.php?publisher=abc", which settings.Url joins to the base
    // URL.
    const std::string url =
        settings.Url(PromoLists::FormatUrl(BANNER_URL, PromoLists::UrlEncode(company), PromoLists::kPlatform));
    StartRoutine(LoadAllPromoInfo(url, [this] { LoadNextBanner(); }));
}

// The parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's local url would dangle after the first wait.
Routine CrossPromoPanel::LoadAllPromoInfo(std::string bannerUrl, std::function<void()> onAllPromoUpdated) {
    listLoading_ = true;
    ++listLoads_;
    const Engine::DownloadResult result = co_await Engine::Downloads::Text(bannerUrl);
    // Cleared before the result is looked at, so that a failed download does not block the next
    // attempt.
    listLoading_ = false;
    // A failed or empty answer keeps the previous allPromoGameInfo and shows nothing new.
    if (!result.ok || result.body.empty()) co_return;
    allPromoGameInfo = PromoLists::ParsePanelList(result.body, Engine::PublisherSettings::Current().bundleIdentifier());
    if (onAllPromoUpdated) onAllPromoUpdated();
}

void CrossPromoPanel::LoadNextBanner() {
    if (allPromoGameInfo.empty()) return;
    const int index = PromoLists::Pick(static_cast<int>(allPromoGameInfo.size()));
    // LoadPromo gets its own copy of the entry, so a new list may replace allPromoGameInfo while
    // the media still loads.
    StartRoutine(LoadPromo(allPromoGameInfo[static_cast<size_t>(index)]));
}

void CrossPromoPanel::ShowMedia(bool picture, bool video) {
    pictureContent->gameObject().SetActive(picture);
    videoContent->gameObject().SetActive(video);
}

// A media failure does not end the routine: each branch just chooses what ShowMedia reveals, and
// all of them go on to the texts, the button and the panel below.
Routine CrossPromoPanel::LoadPromo(PromoGameInfo gameInfo) {
    if (gameInfo.contentType == PromoContentType::Picture) {
        const Engine::DownloadResult bytes = co_await Engine::Downloads::Bytes(gameInfo.contentUrl);
        // Left at its default when the download fails, so that a failed download and a failed
        // decode meet in the same else branch.
        Engine::PictureDecoder::Picture picture;
        if (bytes.ok) picture = Engine::PictureDecoder::Decode(bytes.body, gameInfo.contentUrl);
        if (picture.ok()) {
            pictureContent->SetSprite(picture.sprite);
            ShowMedia(true, false);
        } else {
            Engine::Log::Warning("CrossPromoPanel: the picture of " + PromoLists::Loggable(gameInfo.gameName) +
                                 " did not load; shown without it");
            ShowMedia(false, false);
        }
    } else if (gameInfo.contentType == PromoContentType::Video) {
        videoPlayer->SetEnabled(true);
        // The limit is set before Prepare(), whose waiting time it bounds.
        videoPlayer->prepareSeconds = videoPrepareSeconds;
        videoPlayer->SetUrl(gameInfo.contentUrl);
        videoPlayer->Prepare();
        // The player gives up by itself: its source must open within prepareSeconds of real time,
        // and a bundled clip's download has the download layer's time-outs.
        Engine::VideoPlayer* player = videoPlayer;
        // Ends on any status other than Preparing, failure included, which is why isPrepared() is
        // asked afterwards.
        co_await Engine::WaitUntil{[player] { return player->status() != Engine::VideoPlayer::Status::Preparing; }};
        if (player->isPrepared()) {
            // Created after the wait because its size is the video's own, read from the prepared
            // player.
            videoTexture_ = std::make_shared<Engine::RenderTexture>(player->width(), player->height());
            player->targetTexture = videoTexture_.get();
            // The image's callback shares ownership, so the texture it draws from survives even
            // when videoTexture_ is replaced. The player holds a bare pointer and does not keep it
            // alive.
            std::shared_ptr<Engine::RenderTexture> texture = videoTexture_;
            videoContent->SetTextureSource([texture](Engine::RenderContext& context) { return texture->TextureFor(context); });
            ShowMedia(false, true);
            player->Play();
            videoLoaded = true;
        } else {
            Engine::Log::Warning("CrossPromoPanel: the video of " + PromoLists::Loggable(gameInfo.gameName) +
                                 " did not start; shown without it");
            player->Stop();
            ShowMedia(false, false);
        }
    } else {
        ShowMedia(false, false);
    }

    titleText->SetText(gameInfo.title);
    gameNameText->SetText(gameInfo.gameName);
    // Without this, the button would also open the links of promotions shown before.
    buttonPlay->onClick().RemoveAllListeners();
    const std::string link = gameInfo.buttonUrl;
    if (!link.empty()) buttonPlay->onClick().AddListener([link] { Engine::UrlOpener::Open(link); });
    buttonPlay->gameObject().SetActive(!link.empty());
    // The move empties gameInfo of its strings, so everything that reads them has to stay above
    // this line; the button's listener has its own copy of the link.
    shown_ = std::move(gameInfo);
    hasShown_ = true;
    contentPanel->SetActive(true);
    cover->panelPromoShowed(true);
}

}  // namespace OruUnified
