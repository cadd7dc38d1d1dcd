#pragma once

#include <memory>

#include "platform/scene/Object.h"

namespace Engine {
class Camera;
class GameObject;
class LocalAdsSdk;
class LocalNotifications;
class LocalSocialSdk;
class RateUsDialog;
namespace UI {
class Button;
class Canvas;
class Rect;
}  // namespace UI
}  // namespace Engine
namespace OruUnified {
class OruUnifiedCreator;
}  // namespace OruUnified
class BaitScript;
class ButtonScript;
class CatchPayout;
class CharacterScript;
class DataManager;
class DevelopmentMenu;
class DragScript;
class FishZoneActivator;
class MoveScript;
class OfflineEarningTimer;
class Notifier;
class OruAdsManager;
class RotatingBar;
class Skies;
class TrophyController;
class Wallet;
class FacebookManager;
namespace Oru::Utilites {
class OruSocialButtons;
}  // namespace Oru::Utilites
namespace OruUnified {
class CrossPromoBanner;
class CrossPromoPanel;
}  // namespace OruUnified

// What BuildMainScene made: the components the game's rules live in, as the builder wires them into
// each other, and as the state dump, the tests and the benchmarks reach them. The scene owns them
// all; once the scene is built every pointer is set.
struct SceneParts {
    // The world: camera, scenery, angler, rig and the water's zones.
    Engine::Camera* camera = nullptr;
    Skies* skies = nullptr;
    Engine::GameObject* angler = nullptr;
    CharacterScript* anglerTap = nullptr;
    Engine::GameObject* hookObject = nullptr;
    MoveScript* hook = nullptr;
    DragScript* steering = nullptr;
    Engine::GameObject* baitObject = nullptr;
    BaitScript* bait = nullptr;
    Wallet* wallet = nullptr;
    FishZoneActivator* zones = nullptr;

    // The interface and the economy behind it.
    Engine::UI::Canvas* canvas = nullptr;     // the idle screen's canvas
    Engine::GameObject* idleScreen = nullptr;
    Engine::UI::Button* castButton = nullptr;  // the whole screen while the bar swings
    RotatingBar* bar = nullptr;
    DataManager* data = nullptr;
    ButtonScript* panel = nullptr;
    CatchPayout* payout = nullptr;
    OfflineEarningTimer* offline = nullptr;
    Engine::UI::Rect* trophyBook = nullptr;  // the trophy dialog's panel, where the book's pages go
    TrophyController* trophies = nullptr;

    // Ads.
    Engine::LocalAdsSdk* adsSdk = nullptr;
    OruAdsManager* ads = nullptr;

    // The publisher's promotions of its other games.
    OruUnified::CrossPromoPanel* promoPanel = nullptr;
    // The banner is made with the cross-promotion canvas, which the start-up control instantiates
    // on its first frame: the slot is empty until then.
    std::shared_ptr<Engine::Ref<OruUnified::CrossPromoBanner>> promoBanner =
        std::make_shared<Engine::Ref<OruUnified::CrossPromoBanner>>();
    // The publisher's services: the creator of the start-up control (which is reached as
    // OruUnified::OruUnifiedControl::Instance()) and the development menu.
    OruUnified::OruUnifiedCreator* publisher = nullptr;
    DevelopmentMenu* devMenu = nullptr;
    // The publisher's services around the game: the privacy page, the rate-us dialog, local
    // notifications and the social SDK.
    Engine::UI::Button* privacyButton = nullptr;  // on the settings panel
    Oru::Utilites::OruSocialButtons* privacy = nullptr;
    Engine::RateUsDialog* rateUs = nullptr;
    Engine::LocalNotifications* notifications = nullptr;
    Notifier* notifier = nullptr;
    Engine::LocalSocialSdk* socialSdk = nullptr;
    FacebookManager* facebook = nullptr;
};
