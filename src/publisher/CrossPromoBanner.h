#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class GameObject;
namespace UI {
class Canvas;
class Image;
}  // namespace UI
}  // namespace Engine

namespace OruUnified {

// One of the publisher's other games as a banner picture: a tap opens its store page and hides the
// banner. Each Show() downloads the banner list (see PromoLists), picks an entry at random and
// loads its picture; the banner's canvas shows it and hides it. A load has kGuardSeconds in all,
// its initial delay included: one that has not finished by then hides the banner and stops.
class CrossPromoBanner : public Engine::Component, public Engine::Wiring::Linked {
public:
    // One entry of the banner list.
    struct CrossGame {
        std::string img;     // the banner picture's URL
        std::string bundle;  // the store's package identifier
        std::string iosId;   // the other store's identifier; kept, not used

        CrossGame(std::string img, std::string bundle, std::string iosId);
        // The store link: "market://details?id=" and the bundle.
        std::string GetUrl() const;
    };

    static constexpr double kGuardSeconds = 4.0;
    static constexpr float kShortDelay = 0.15f;  // the wait when `delay` is 0 or less

    // The scene's settings.
    bool showOnStart = true;
    bool onceShow = false;       // show at start only once per run, across every such banner
    float delay = 0.0f;          // seconds before the list download
    bool removeThisApp = true;   // leave this game out of the list
    std::string bannerServerURL; // {0}: the publisher's name, {1}: the platform
    Engine::UI::Image* uiBannerImg = nullptr;
    Engine::UI::Image* backImage = nullptr;
    Engine::GameObject* loadingAnimation = nullptr;
    // Panels that open over the banner's place: while one is up the banner is faded out and takes no tap.
    std::vector<Engine::Ref<Engine::GameObject>> givesWayTo;

    std::string bannerAppURL;
    bool loadStarted = false;
    bool loadFinihsed = false;
    std::vector<CrossGame> tempBase;

    // Loads and shows a random entry.
    void Show();
    // The banner's button: opens the store link and hides the banner. Nothing before a load ended.
    void BtnBanner();
    std::string GetCompanyName() const;

    // The store id of the game on screen; empty while nothing shows.
    std::string shownBundle() const;
    // List downloads asked for so far.
    int listRequests() const { return listRequests_; }

    void Start() override;
    void LateUpdate() override;
    void DeclareLinks(Engine::Wiring& wiring) const override;

protected:
    // The nearest canvas on the banner's object or above it.
    Engine::UI::Canvas* CanvasBanner() const;

private:
    Engine::Routine ShowBanner();
    Engine::Routine CancelEnumerator();
    void Init(std::string_view _txtFile);
    void RemoveThis();
    void SetCanvasShown(bool shown);

    std::string shownBundle_;
    int listRequests_ = 0;
};

}  // namespace OruUnified
