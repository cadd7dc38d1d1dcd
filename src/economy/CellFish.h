#pragma once

#include <memory>
#include <string>

#include "economy/TypeTrophyFish.h"
#include "platform/drawing/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class GameObject;
namespace UI {
class Button;
class Image;
class ScrollView;
class Text;
}  // namespace UI
}  // namespace Engine
class IWallet;
class TrophyController;

// One page of the trophy book. Its template shows the never-caught look; SetType switches between
// the three looks, and the claim button of a new kind pays its one-time bonus, three times the
// price recorded at its first catch.
class CellFish : public Engine::Component, public Engine::Wiring::Linked {
public:
    // The template's parts.
    Engine::UI::Image* imgFish = nullptr;
    Engine::UI::Image* imgFishNone = nullptr;  // the same picture in black
    Engine::GameObject* nonCatch = nullptr;
    Engine::GameObject* newCatch = nullptr;
    Engine::GameObject* oldCatch = nullptr;
    Engine::UI::Button* btnNewCatch = nullptr;
    Engine::UI::Text* txtFish = nullptr;
    std::string nameFish;
    TypeTrophyFish type = TypeTrophyFish::NONCATCH;
    Engine::GameObject* explFirst = nullptr;  // the burst of a claim, with its child effects
    Engine::UI::Text* bonusForOpenText = nullptr;

    // Handed over by the book when it makes the page.
    IWallet* wallet = nullptr;
    std::shared_ptr<Engine::AudioClip> clipCollect;
    TrophyController* book = nullptr;
    // The list the page scrolls in; the burst plays over its bar, outside the list's clipping. A
    // page without one plays the burst where it is.
    Engine::UI::ScrollView* scrollView = nullptr;

    void Init(const Engine::Sprite& sprite, const std::string& name);
    void SetType(TypeTrophyFish newType);
    // The claim button: pays the bonus once, while the kind's record says it is waiting.
    void NewCatchClick();
    // The bonus the record pays: three times the recorded price, none for a price below 0.
    static int64_t BonusFor(int recordedPrice);

    void DeclareLinks(Engine::Wiring& wiring) const override;
};
