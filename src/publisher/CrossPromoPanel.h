#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"
#include "publisher/PromoGameInfo.h"

namespace Engine {
class GameObject;
class RenderTexture;
class VideoPlayer;
namespace UI {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace UI
}  // namespace Engine
class IPromoCover;

namespace OruUnified {

// Shows one of the publisher's other games at a time: a title, the game's name, its picture or its
// playing video, and a play button that opens its store page. The list comes from the publisher's
// server (see PromoLists); which game is shown is picked at random each time the panel loads.
//
// Its content stays hidden until a pick is ready. A pick whose picture does not load or decode, or
// whose video does not prepare within kVideoPrepareSeconds, is shown without media; an entry with
// no store link (this game itself, a bad store id) has no play button.
class CrossPromoPanel : public Engine::Component, public Engine::Wiring::Linked {
public:
    // The promo list below the publisher's base URL: {0} the publisher's name, {1} the platform.
    static constexpr const char* BANNER_URL = "/promo/new/{1}.php?publisher={0}";
    static constexpr const char* PICTURE_TAG = "pic";
    static constexpr const char* VIDEO_TAG = "vid";
    static constexpr double kVideoPrepareSeconds = 8.0;

    // The scene's parts.
    Engine::GameObject* contentPanel = nullptr;  // hidden until a promotion is ready
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* adText = nullptr;  // a fixed label
    Engine::UI::Text* gameNameText = nullptr;
    Engine::UI::Image* pictureContent = nullptr;
    Engine::VideoPlayer* videoPlayer = nullptr;
    Engine::UI::RawImage* videoContent = nullptr;
    Engine::UI::Button* buttonPlay = nullptr;
    IPromoCover* cover = nullptr;  // hides the ads banner while the panel is up

    double videoPrepareSeconds = kVideoPrepareSeconds;  // real time; a video not open by then is left out
    bool loadOnStart = true;
    bool videoLoaded = false;
    std::vector<PromoGameInfo> allPromoGameInfo;

    // Downloads the list, then shows a random entry. Nothing while a list is loading already, or
    // when the game has no publisher name to ask for.
    void StartLoadingBanners();
    // Shows a random entry of the current list.
    void LoadNextBanner();

    // The game on screen, or nullptr while the content is hidden.
    const PromoGameInfo* shownGame() const;
    // The texture the video plays into, once a video was prepared.
    const Engine::RenderTexture* videoTexture() const { return videoTexture_.get(); }
    // List downloads started so far.
    int listLoads() const { return listLoads_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void DeclareLinks(Engine::Wiring& wiring) const override;

private:
    Engine::Routine LoadAllPromoInfo(std::string bannerUrl, std::function<void()> onAllPromoUpdated);
    Engine::Routine LoadPromo(PromoGameInfo gameInfo);
    std::string GetCompanyName() const;
    void ShowMedia(bool picture, bool video);

    bool started_ = false;
    bool listLoading_ = false;
    int listLoads_ = 0;
    bool hasShown_ = false;
    PromoGameInfo shown_;
    std::shared_ptr<Engine::RenderTexture> videoTexture_;
};

}  // namespace OruUnified
